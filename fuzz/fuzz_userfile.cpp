// libFuzzer target for the user-file engine: location, the length check,
// reading every table and writing every table back, on bytes nobody checked.
//
// Input: one flag byte, then the rest R.
//   flag bit 0: edition (0 plain, 1 PK)
//   flag bit 1: also cut the patched sample file (below) to a length taken
//               from the first three bytes of R
// R is used twice:
//   1. as a whole user file of its own;
//   2. as a list of patches onto a complete sample file of the edition, so
//      that small inputs reach the deep parts of every table: each patch is
//      one selector byte (which table's base, the file start, or an absolute
//      position), a 24-bit little-endian offset, a length byte and that many
//      bytes to put there.
//
// The sample files are built once per process and patched in place; the
// patched bytes are put back after each input, so one execution copies no
// whole file except for the store.

#include "support/core/SampleUserFile.h"
#include "userfile/ByteFields.h"
#include "userfile/EditionEvidence.h"
#include "userfile/EditionProfile.h"
#include "userfile/ScenarioIo.h"
#include "userfile/ScenarioModel.h"
#include "userfile/TableLayout.h"
#include "userfile/TableLocator.h"
#include "userfile/WriteTargets.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

using namespace vz4;

namespace {

[[noreturn]] void fault()
{
    std::abort();
}

// Reads and, when the read succeeds, stores every table into a copy of the
// same bytes with the model unchanged. The store must keep the length and
// never reach outside the bytes, and it must give back the very bytes it was
// given: every target but the play countries leaves them as they are; the
// play countries rewrite, in the PK edition, the copy of each slot that the
// game keeps and never reads.
void locateReadStore(QByteArrayView bytes, Edition edition)
{
    const EditionProfile profile = LocateTables(bytes, edition);
    const bool fits = ProfileFitsFile(profile, bytes.size());
    // The load's other checks run on every input; they only look.
    static_cast<void>(TablesApart(profile));
    static_cast<void>(EditionOfContent(bytes));
    // One model for every input, emptied before each read, so that a read
    // sees the same model whatever came before it.
    static const ScenarioModel empty;
    static ScenarioModel model;
    model = empty;
    // Reading is bounds-checked whatever the length check said.
    const bool read = ReadScenario(bytes, profile, model);
    if (fits && !read) {
        fault();
    }
    if (!fits || !read) {
        return;
    }

    // One buffer for every input, so no execution allocates (and the system
    // clears) a fresh megabyte.
    static QByteArray stored;
    stored.resize(bytes.size());
    std::memcpy(stored.data(), bytes.data(), size_t(bytes.size()));
    FieldWriter writer(stored);
    WriteTargets allButPlayCountries = WriteTargets::all();
    allButPlayCountries.set(WriteTarget::PlayCountries, false);
    RunStoreSteps(writer, profile, model, allButPlayCountries);
    if (!writer.ok() || stored.size() != bytes.size() ||
        std::memcmp(stored.constData(), bytes.data(), size_t(bytes.size())) != 0) {
        fault();
    }

    WriteTargets playCountries;
    playCountries.set(WriteTarget::PlayCountries);
    RunStoreSteps(writer, profile, model, playCountries);
    if (!writer.ok()) {
        fault();
    }
    if (profile.isPk()) {
        for (int j = 0; j < Layout::kPlayCountrySlots; ++j) {
            const qint64 copy =
                Layout::kPkPlayCountryCopyPos + Layout::kPkPlayCountryCopyStride * j;
            if (stored[copy] != bytes[Layout::kPlayCountryPos + j]) {
                fault();
            }
            stored[copy] = bytes[copy];
        }
    }
    if (std::memcmp(stored.constData(), bytes.data(), size_t(bytes.size())) != 0) {
        fault();
    }
}

struct Base
{
    QByteArray bytes;
    std::array<qint64, 10> anchors{}; // table bases, the file start, 0 for absolute
};

Base makeBase(Sample::Edition edition)
{
    const Sample::SampleFile sample = Sample::makeSample(edition);
    const Sample::Layout &l = sample.layout;
    Base base;
    base.bytes = sample.bytes;
    base.anchors = {l.regionBase,
                    l.itemBase,
                    l.troopBase,
                    l.generalBase,
                    l.queenBase,
                    l.cityBase,
                    l.standbyBase,
                    l.countryBase,
                    0,
                    0};
    return base;
}

Base &baseFor(Edition edition)
{
    static Base plain = makeBase(Sample::Edition::Plain);
    static Base pk = makeBase(Sample::Edition::Pk);
    return edition == Edition::Pk ? pk : plain;
}

quint32 u24(const uint8_t *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
}

void patchSample(const uint8_t *data, size_t size, Edition edition, bool cut)
{
    Base &base = baseFor(edition);
    const qint64 length = base.bytes.size();
    char *out = base.bytes.data();

    // Every byte a patch changes, with its value before, in the order changed;
    // put back in reverse after the check.
    static std::vector<std::pair<qint64, char>> undo;
    undo.clear();

    size_t at = 0;
    qint64 cutTo = length;
    if (cut && size >= 3) {
        cutTo = qint64(u24(data)) % (length + 1);
        at = 3;
    }
    while (at + 5 <= size) {
        const int selector = data[at] % int(base.anchors.size());
        const quint32 offset = u24(data + at + 1);
        size_t n = data[at + 4];
        at += 5;
        n = std::min(n, size - at);
        // Table anchors reach a little before the base too (fields before
        // the name field); the last anchor is an absolute position.
        qint64 pos = selector == int(base.anchors.size()) - 1
                         ? qint64(offset)
                         : base.anchors[size_t(selector)] + qint64(offset) - 256;
        pos %= length;
        if (pos < 0) {
            pos += length;
        }
        for (size_t i = 0; i < n; ++i) {
            const qint64 p = (pos + qint64(i)) % length;
            undo.emplace_back(p, out[p]);
            out[p] = char(data[at + i]);
        }
        at += n;
    }
    locateReadStore(QByteArrayView(out, cutTo), edition);
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        out[it->first] = it->second;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const Edition edition = (data[0] & 1) != 0 ? Edition::Pk : Edition::Plain;
    const bool cut = (data[0] & 2) != 0;
    const uint8_t *rest = data + 1;
    const size_t restSize = size - 1;

    locateReadStore(QByteArrayView(reinterpret_cast<const char *>(rest), qsizetype(restSize)),
                    edition);
    patchSample(rest, restSize, edition, cut);
    return 0;
}
