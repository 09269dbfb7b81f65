/*
 * Creates the record pages and files each under the write target it reports itself, so the order
 * of creation does not decide the index.
 */
#include "PageSet.h"

#include "pages/CityPage.h"
#include "pages/CountryPage.h"
#include "pages/GeneralPage.h"
#include "pages/PlayCountryPage.h"
#include "pages/PlayDatePage.h"
#include "pages/QueenPage.h"
#include "pages/RegionPage.h"
#include "pages/StandbyPage.h"
#include "pages/TroopTypePage.h"
#include "userfile/TableRegistry.h"

namespace vz4 {

PageSet CreatePages(UserPrompts &prompts, QWidget *parent)
{
    // The braces set every slot to null, which the assertion below relies on to notice a target
    // without a page.
    PageSet pages{};
    const auto put = [&pages](RecordPage *page) {
        // Two pages with the same target would share a slot, and the later would replace the
        // earlier.
        pages[static_cast<size_t>(page->target())] = page;
    };
    put(new CityPage(prompts, parent));
    put(new GeneralPage(prompts, parent));
    put(new QueenPage(prompts, parent));
    put(new PlayCountryPage(parent));
    put(new PlayDatePage(parent));
    put(new CountryPage(prompts, parent));
    put(new RegionPage(prompts, parent));
    put(new TroopTypePage(prompts, parent));
    put(new StandbyPage(prompts, parent));
    // One page for each part of the model that a write target stores.
    for (const TablePart &part : kTableParts) {
        if (part.target) {
            Q_ASSERT(pages[static_cast<size_t>(*part.target)] != nullptr);
        }
    }
    return pages;
}

} // namespace vz4
