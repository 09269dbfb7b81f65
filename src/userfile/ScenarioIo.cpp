/*
 * Moves data between a file's bytes and the model through the registry's read and store functions,
 * passing over parts without a place in the profile.
 */
#include "ScenarioIo.h"

#include "userfile/ByteFields.h"
#include "userfile/NameDecoder.h"
#include "userfile/TableRegistry.h"

namespace vz4 {

bool ReadScenario(QByteArrayView bytes, const EditionProfile &profile, ScenarioModel &model)
{
    NameDecoder names;
    FieldReader reader(bytes);
    // The reader gets a pointer, so names is declared first and outlives it.
    reader.setNameDecoder(&names);
    for (const TablePart &part : kTableParts) {
        if (HasPlace(part, profile)) {
            part.read(reader, profile, model);
        }
    }
    // No read is checked on its own: after a failure model may already be partly overwritten.
    return reader.ok();
}

WriteTargets RunStoreSteps(FieldWriter &writer, const EditionProfile &profile,
                           const ScenarioModel &model, WriteTargets targets)
{
    WriteTargets skipped;
    for (WriteTarget target : kStoreOrder) {
        if (!targets.has(target)) {
            continue;
        }
        const TablePart &part = TablePartOf(target);
        if (!HasPlace(part, profile)) {
            skipped.set(target);
            continue;
        }
        part.store(writer, profile, model);
    }
    return skipped;
}

} // namespace vz4
