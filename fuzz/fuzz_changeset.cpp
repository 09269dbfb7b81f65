// libFuzzer target for what a change set reaches: the JSON and CSV readers,
// the check of every value, the comparison of an export with a file, and the
// exports themselves, against the synthetic sample of each edition.
//
// Input: one flag byte, then the change set.
//   flag bit 0:    edition (0 plain, 1 PK)
//   flag bits 1-2: 0 a JSON change set, 1 a CSV one of the table named by
//                  bits 3-6 (10 and above: recognised from its header),
//                  2 a JSON export compared with the file, 3 a CSV read alone
//
// Whenever a change set is taken, the export of the changed tables must read
// back as no change at all, as JSON and as CSV of every table: what apply
// accepts, an export writes so that apply takes it again.

#include "support/core/SampleUserFile.h"
#include "userfile/ScenarioIo.h"
#include "userfile/TableLocator.h"
#include "userfile/exchange/ChangeSet.h"
#include "userfile/exchange/CsvText.h"
#include "userfile/exchange/JsonKeys.h"
#include "userfile/exchange/TableExport.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

using namespace vz4;

namespace {

[[noreturn]] void fault()
{
    std::abort();
}

LoadedUserFile makeFile(Sample::Edition sampleEdition, Edition edition)
{
    LoadedUserFile file;
    file.path = QStringLiteral("fuzz");
    file.bytes = Sample::makeSample(sampleEdition).bytes;
    file.profile = LocateTables(file.bytes, edition);
    if (!ReadScenario(file.bytes, file.profile, file.model)) {
        fault();
    }
    return file;
}

const LoadedUserFile &fileFor(Edition edition)
{
    static const LoadedUserFile plain = makeFile(Sample::Edition::Plain, Edition::Plain);
    static const LoadedUserFile pk = makeFile(Sample::Edition::Pk, Edition::Pk);
    return edition == Edition::Pk ? pk : plain;
}

// The changed file's exports read back as no change.
void exportsReadBack(const LoadedUserFile &file, const ChangePlan &plan)
{
    LoadedUserFile changed = file;
    changed.model = plan.model;
    const ChangePlan json = PlanChanges(changed, ExportTablesJson(changed));
    if (!json.ok() || !json.changes.isEmpty()) {
        fault();
    }
    for (const CatalogueTable &t : CatalogueTables()) {
        if (!TableInFile(t, changed.profile)) {
            continue;
        }
        for (const CsvStyle style : {CsvStyle::Plain, CsvStyle::Spreadsheet}) {
            const ChangePlan csv = PlanCsvChanges(changed, ExportTableCsv(changed, t, style), &t);
            if (!csv.ok() || !csv.changes.isEmpty()) {
                fault();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const Edition edition = (data[0] & 1) != 0 ? Edition::Pk : Edition::Plain;
    const int mode = (data[0] >> 1) & 3;
    const int tableIndex = (data[0] >> 3) & 15;
    const QByteArrayView text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const LoadedUserFile &file = fileFor(edition);

    ChangePlan plan;
    switch (mode) {
    case 0:
        plan = PlanChanges(file, text);
        break;
    case 1: {
        const QList<CatalogueTable> &tables = CatalogueTables();
        const CatalogueTable *table = tableIndex < tables.size() ? &tables[tableIndex] : nullptr;
        plan = PlanCsvChanges(file, text, table);
        break;
    }
    case 2: {
        // A comparison changes nothing, and lists only values that differ.
        const ChangePlan compared = CompareWithExport(file, text);
        if (!compared.targets.none()) {
            fault();
        }
        for (const FieldChange &c : compared.changes) {
            if (c.before == c.after) {
                fault();
            }
        }
        return 0;
    }
    default: {
        const CsvRows rows = ReadCsv(text);
        if (rows.rows.size() != rows.lines.size()) {
            fault();
        }
        FindRepeatedKey(text);
        return 0;
    }
    }
    // Nothing is planned while there is a problem; a plan changes only what it lists.
    if (!plan.ok() && (!plan.changes.isEmpty() || !plan.targets.none())) {
        fault();
    }
    if (plan.ok() && plan.changes.isEmpty() != plan.targets.none()) {
        fault();
    }
    if (plan.ok() && !plan.changes.isEmpty()) {
        exportsReadBack(file, plan);
    }
    return 0;
}
