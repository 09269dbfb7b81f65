#include "PageSet.h"

#include "CityPage.h"
#include "CountryPage.h"
#include "GeneralPage.h"
#include "PlayCountryPage.h"
#include "PlayDatePage.h"
#include "QueenPage.h"
#include "RegionPage.h"
#include "StandbyPage.h"
#include "TableRegistry.h"
#include "TroopTypePage.h"

PageSet CreatePages(UserPrompts &prompts, QWidget *parent)
{
    PageSet pages{};
    const auto put = [&pages](RecordPage *page) {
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
