#pragma once

// Times the flushes to the disk inside a store or an atomic write through the
// file layer's seam: from the new bytes written to their flush done, and from
// the rename done (which the flush of the folder follows) to the first piece
// read back. Installed while a benchmark runs; the program sets no other hook.

#include "userfile/PlatformFile.h"

#include <chrono>

namespace vz4 {

class SyncClock
{
public:
    SyncClock()
    {
        PlatformFile::Seam::setHook([this](PlatformFile::Seam::Step step) {
            using Step = PlatformFile::Seam::Step;
            switch (step) {
            case Step::Written:
            case Step::Replaced:
                m_since = Clock::now();
                m_open = true;
                break;
            case Step::Synced:
            case Step::ReadBack:
            case Step::ReadBackDone:
                stop();
                break;
            default:
                break;
            }
            return 0;
        });
    }
    ~SyncClock() { PlatformFile::Seam::setHook({}); }
    SyncClock(const SyncClock &) = delete;
    SyncClock &operator=(const SyncClock &) = delete;

    // Microseconds spent flushing so far.
    double microseconds()
    {
        stop();
        return m_seconds * 1e6;
    }

private:
    using Clock = std::chrono::steady_clock;

    void stop()
    {
        if (m_open) {
            m_seconds += std::chrono::duration<double>(Clock::now() - m_since).count();
            m_open = false;
        }
    }

    Clock::time_point m_since;
    bool m_open = false;
    double m_seconds = 0;
};

} // namespace vz4
