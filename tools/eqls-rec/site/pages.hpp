// The site's pages, each built into a buffer the caller reuses: the index
// with the find form, the names, the directories, a listing page, a card.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "directory_sizes.hpp"
#include "site/search_data.hpp"
#include "site/site_options.hpp"

namespace rectool::site {

inline constexpr std::size_t kNamesPerPage = 1000;
inline constexpr std::size_t kEntriesPerPage = 500;

// A page of names: the persons [first, end) of the pick list's order.
struct NamePage {
    std::size_t first, end;
};

// The pages of names: a letter's names (by their first byte, a-z as A-Z, as
// the order compares them) on pages of their own, at most kNamesPerPage to
// a page; with by_letter false, simply kNamesPerPage to a page.
std::vector<NamePage> name_pages(const std::vector<SitePerson>& order, bool by_letter);

// What the index tells: the title, the counts, the pages of names.
struct IndexFacts {
    std::string title;  // UTF-8
    std::size_t persons = 0;
    std::size_t directories = 0;
    const std::vector<SitePerson>* order = nullptr;
    std::vector<NamePage> name_pages;
};

void index_page(const IndexFacts& facts, const SiteOptions& o, std::string& out);
// Names page `page` (from 1) of pages.
void names_page(const std::vector<SitePerson>& order, const std::vector<NamePage>& pages,
                std::size_t page, const std::string& title, const SiteOptions& o, std::string& out);
void dirs_page(const std::vector<DirectorySize>& sizes, const std::string& title,
               const SiteOptions& o, std::string& out);
// Listing page `page` of pages of directory number `number` (from 1): the
// rows of list --csv (its header first), each with its card's stem.
struct ListingRows {
    std::vector<std::vector<std::string>> rows;  // the header row, then the entries
    std::vector<std::string> stems;              // of each entry
};
void listing_page(const std::string& dir, int number, const ListingRows& rows, std::size_t page,
                  std::size_t pages, const std::string& title, const SiteOptions& o,
                  std::string& out);
// A card page: the lines of show's text (card_text), the reference.
void card_page(std::string_view record, const std::string& title, const SiteOptions& o,
               std::string& out);

}  // namespace rectool::site
