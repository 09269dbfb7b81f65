#include "PageSet.h"

#include "CityPage.h"
#include "CountryPage.h"
#include "GeneralPage.h"
#include "PlayCountryPage.h"
#include "PlayDatePage.h"
#include "QueenPage.h"
#include "RegionPage.h"
#include "StandbyPage.h"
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
    for (RecordPage *page : pages) {
        Q_ASSERT(page != nullptr);
    }
    return pages;
}
