#include "TableLayout.h"

#include "TableRegistry.h"

RecordSpan Layout::recordSpan(TableId id, Edition edition)
{
    return TablePartOf(id).span(edition);
}
