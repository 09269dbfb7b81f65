#include "RecordCopy.h"

#include "TableRegistry.h"

void CopyRecord(WriteTarget target, int record, const ScenarioModel &from, ScenarioModel &to)
{
    TablePartOf(target).copy(record, from, to);
}
