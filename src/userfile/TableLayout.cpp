/*
 * Looks up a record's touched bytes in the table's registry entry.
 */
#include "TableLayout.h"

#include "userfile/TableRegistry.h"

namespace vz4 {

RecordSpan Layout::recordSpan(TableId id, Edition edition)
{
    return TablePartOf(id).span(edition);
}

} // namespace vz4
