/*
 * Copies one record through the copy function in the target's registry entry.
 */
#include "RecordCopy.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

void CopyRecord(WriteTarget target, int record, const ScenarioModel &from, ScenarioModel &to)
{
    TablePartOf(target).copy(record, from, to);
}

} // namespace vz4
