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

#include "ByteFields.h"
#include "EditionProfile.h"
#include "SampleUserFile.h"
#include "ScenarioIo.h"
#include "ScenarioModel.h"
#include "TableLocator.h"
#include "WriteTargets.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

[[noreturn]] void fault()
{
    std::abort();
}

// Reads and, when the read succeeds, stores every table into the same bytes:
// they must keep their length, and a store over bytes that passed the length
// check must never reach outside them.
void locateReadStore(QByteArray bytes, Edition edition)
{
    const EditionProfile profile = LocateTables(bytes, edition);
    const bool fits = ProfileFitsFile(profile, bytes.size());
    ScenarioModel model;
    // Reading is bounds-checked whatever the length check said.
    const bool read = ReadScenario(bytes, profile, model);
    if (fits && !read) {
        fault();
    }
    if (!fits || !read) {
        return;
    }
    const qsizetype length = bytes.size();
    FieldWriter writer(bytes);
    RunStoreSteps(writer, profile, model, WriteTargets::all());
    if (!writer.ok() || bytes.size() != length) {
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
    base.anchors = {l.regionBase, l.itemBase,    l.troopBase,   l.generalBase, l.queenBase,
                    l.cityBase,   l.standbyBase, l.countryBase, 0,             0};
    return base;
}

const Base &baseFor(Edition edition)
{
    static const Base plain = makeBase(Sample::Edition::Plain);
    static const Base pk = makeBase(Sample::Edition::Pk);
    return edition == Edition::Pk ? pk : plain;
}

quint32 u24(const uint8_t *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
}

void patchSample(const uint8_t *data, size_t size, Edition edition, bool cut)
{
    const Base &base = baseFor(edition);
    QByteArray file = base.bytes;
    const qint64 length = file.size();
    char *out = file.data();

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
            out[(pos + qint64(i)) % length] = char(data[at + i]);
        }
        at += n;
    }
    file.truncate(cutTo);
    locateReadStore(std::move(file), edition);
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

    locateReadStore(QByteArray(reinterpret_cast<const char *>(rest), qsizetype(restSize)), edition);
    patchSample(rest, restSize, edition, cut);
    return 0;
}
