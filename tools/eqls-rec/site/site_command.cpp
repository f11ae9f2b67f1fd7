// eqls-rec site: a static web edition of a pair, written whole or not at all.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "command.hpp"
#include "csv_reader.hpp"
#include "data/person_filter.hpp"
#include "directory_sizes.hpp"
#include "fault_hook.hpp"
#include "listing_text.hpp"
#include "reader_files.hpp"
#include "site/file_names.hpp"
#include "site/in_parallel.hpp"
#include "site/pages.hpp"
#include "site/site_folder.hpp"
#include "site/stop_on_signal.hpp"
#include "site/style_css.hpp"
#include "text/case_fold.hpp"
#include "text/cp437_text.hpp"

namespace rectool {
namespace {

using namespace site;

constexpr option kOptions[] = {kNoWaitOption,
                               {"out", required_argument, nullptr, kOut},
                               {"title", required_argument, nullptr, kTitle},
                               {"leave-out", required_argument, nullptr, kLeaveOut},
                               {"indexable", no_argument, nullptr, kIndexable}};

// A value that fills its room has no NUL; find then gives npos and the whole room is taken.
std::string field_utf8(const char* record, rec::FieldId id) {
    const rec::Field& f = rec::kFields[id];
    const std::string_view bytes(record + f.offset, static_cast<std::size_t>(f.room));
    return text::cp437_to_utf8(bytes.substr(0, bytes.find('\0')), false);
}

// The persons in the pick list's order, with their card pages' stems, and
// each record's stem; a stem is the card's path in p/ without ".html".
std::vector<SitePerson> persons_in_order(const core::Persons& persons,
                                         std::vector<std::string>& stems) {
    FileStems taken;
    // A negative total is raised to 0 first, since the cast would turn it into a huge size. The
    // vector is indexed by record number, not by place in the order.
    stems.assign(static_cast<std::size_t>(std::max(persons.total, 0)), "");
    char record[rec::kRecordSize];
    for (int r = 0; r < persons.total; ++r) {
        core::read_person(persons, r, record);
        const std::string_view idno(record, rec::kFields[rec::IDNO].room);
        const std::string stem = taken.take(idno.substr(0, idno.find('\0')));
        // The folder is part of the stem, so a link needs only p/ before it and .html after it;
        // write_cards splits it again at the slash.
        stems[static_cast<std::size_t>(r)] = card_folder(stem) + "/" + stem;
    }
    std::vector<SitePerson> order;
    for (int r : core::find_persons(persons, {})) {
        core::read_person(persons, r, record);
        const char first = record[rec::kFields[rec::NAME].offset];
        // Stems were handed out in record order above and are looked up here by record, so the
        // sort order has no influence on a card's file name.
        order.push_back({r, field_utf8(record, rec::IDNO), field_utf8(record, rec::NAME),
                         stems[static_cast<std::size_t>(r)],
                         static_cast<char>(fold::upper(static_cast<unsigned char>(first)))});
    }
    return order;
}

// The listing's rows as list --csv prints them.
ListingRows listing_rows(const core::Persons& persons, const std::vector<int>& entries,
                         const std::vector<std::string>& stems) {
    // The rows take the way through the CSV text and back, so a listing page shows the same cells
    // as the command without a second copy of its formatting.
    TextOutput csv;
    write_listing(persons, entries, Format::Csv, csv);
    const std::string text = csv.text();
    ListingRows rows;
    CsvCursor cursor(text);
    for (std::vector<CsvField> row; cursor.next(row);) {
        rows.rows.emplace_back();
        for (const CsvField& f : row) rows.rows.back().emplace_back(f.text);
    }
    // One stem is added per entry, in the order of the entries.
    for (int r : entries) rows.stems.push_back(stems[static_cast<std::size_t>(r)]);
    return rows;
}

// Pairs the shared folder with a page buffer. The usual round is to append a page to buffer() and
// then call put(), which writes and empties it. The copy constructor leaves the new buffer empty
// on purpose: each thread takes a copy and builds its pages without touching another's.
class Writer {
public:
    Writer(SiteFolder& folder, std::FILE* err) : folder_(folder), err_(err) {}
    // Another writer into the same folder, with a buffer of its own.
    Writer(const Writer& other) : folder_(other.folder_), err_(other.err_) {}
    // The page built into buffer(), written as folder/name.
    bool put(std::string_view folder, const std::string& name) {
        // A stop is handed up as a plain false without a message; the callers return on it, and
        // run() then works out the exit status from the signal.
        if (StopOnSignal::stopped()) return false;
        std::string why;
        const bool ok = folder_.write(folder, name, buffer_, why);
        // Emptied after a failure too, as the page builders append and the next page would
        // otherwise begin with this one.
        buffer_.clear();
        if (!ok) std::fprintf(err_, "eqls-rec: site: %s\n", why.c_str());
        return ok;
    }
    std::string& buffer() { return buffer_; }

private:
    SiteFolder& folder_;
    std::FILE* err_;
    std::string buffer_;
};

// What the page writers share. files and options are references and must outlive it. order is in
// the pick list's order, while stems is indexed by record number, so a place in one is no index
// into the other.
struct Site {
    ReaderFiles& files;
    const SiteOptions& options;
    std::string title;
    std::vector<SitePerson> order;
    std::vector<std::string> stems;
    std::vector<DirectorySize> sizes;
    int clsno;
};

// Writes the listing pages of each directory and stops at the first that fails. It reads the
// persons through s.files, so no other thread may read them through there meanwhile.
bool write_listings(Site& s, Writer& w) {
    for (const DirectorySize& d : s.sizes) {
        std::string cls;
        std::vector<int> entries;
        if (typed_directory(s.files, s.clsno, d.name, cls))
            entries = core::listing_entries(s.files.persons(), cls.c_str());
        const ListingRows rows = listing_rows(s.files.persons(), entries, s.stems);
        // Rounded up, and at least 1: kEntriesPerPage entries fill one page, one more makes a
        // second, and a directory with none, or whose name typed_directory does not take, still
        // gets a page for links to reach.
        const std::size_t pages =
            std::max<std::size_t>(1, (entries.size() + kEntriesPerPage - 1) / kEntriesPerPage);
        const std::string name = text::cp437_to_utf8(d.name, false);
        for (std::size_t p = 1; p <= pages; ++p) {
            listing_page(name, d.record + 1, rows, p, pages, s.title, s.options, w.buffer());
            // The number is the directory's record counted from 1: record 0 has its first page in
            // d/1-1.html.
            if (!w.put("d", std::to_string(d.record + 1) + "-" + std::to_string(p) + ".html"))
                return false;
        }
    }
    return true;
}

// The card pages of the records, by several threads.
bool write_cards(Site& s, const std::vector<char>& records, Writer& w) {
    const std::size_t total = records.size() / rec::kRecordSize;
    // Atomic because the threads set it and also poll it: after one failure the others stop before
    // their next card.
    std::atomic<bool> ok = true;
    in_parallel(total, [&](std::size_t part, std::size_t parts) {
        Writer own(w);
        const auto [first, end] = share(total, part, parts);
        // Each thread has its own range of records, end not included, so no card is written twice.
        for (std::size_t r = first; r < end && ok; ++r) {
            card_page(std::string_view(&records[r * rec::kRecordSize], rec::kRecordSize), s.title,
                      s.options, own.buffer());
            // A stem "x/y" becomes the file y.html in the folder p/x.
            const std::string& stem = s.stems[r];
            const std::size_t slash = stem.find('/');
            if (!own.put("p/" + stem.substr(0, slash), stem.substr(slash + 1) + ".html"))
                ok = false;
        }
    });
    return ok;
}

// Writes the whole site into the temporary folder, returning at the first failure; nothing here
// touches the old site. Up to the cards, one buffer serves page after page, as put() empties it
// each time.
bool write_site(Site& s, Writer& w) {
    const core::Persons persons = s.files.persons();
    // Rounded up: 4096 persons make one part, 4097 make two. With no persons there are no parts,
    // and find.js is told 0.
    const std::size_t parts = (s.order.size() + kDataPart - 1) / kDataPart;
    w.buffer() = kStyle;
    if (!w.put("", "style.css")) return false;
    w.buffer() = find_script(parts);
    if (!w.put("", "find.js")) return false;
    for (std::size_t p = 1; p <= parts; ++p) {
        data_script(persons, s.order, p, s.options, w.buffer());
        if (!w.put("data", std::to_string(p) + ".js")) return false;
    }
    // Pages by letter would tell the initials of names left out.
    const std::vector<NamePage> pages = name_pages(s.order, s.options.shown(rec::NAME));
    index_page({s.title, s.order.size(), static_cast<std::size_t>(s.clsno), &s.order, pages},
               s.options, w.buffer());
    if (!w.put("", "index.html")) return false;
    for (std::size_t p = 1; p <= pages.size(); ++p) {
        names_page(s.order, pages, p, s.title, s.options, w.buffer());
        if (!w.put("names", std::to_string(p) + ".html")) return false;
    }
    dirs_page(s.sizes, s.title, s.options, w.buffer());
    if (!w.put("", "dirs.html")) return false;
    fault_point("during-write");
    // The cards, whose calls wait on the folder of cards, are written while
    // the listings are searched on another thread; the records are read here
    // first, as the person file is read through one position.
    const auto total = static_cast<std::size_t>(std::max(persons.total, 0));
    // All records lie end to end in memory, record r at r * kRecordSize, so the card threads need
    // no access to the person file.
    std::vector<char> records(total * rec::kRecordSize);
    for (std::size_t r = 0; r < total; ++r)
        core::read_person(
            persons, static_cast<int>(r),
            *reinterpret_cast<char(*)[rec::kRecordSize]>(&records[r * rec::kRecordSize]));
    // A plain bool is enough: the thread alone writes it, and it is read only after the join.
    bool listed = false;
    std::thread listings([&] {
        Writer own(w);
        listed = write_listings(s, own);
    });
    // The cards run on this thread and those in_parallel uses. Nothing may return between starting
    // listings and joining it, since destroying a thread not yet joined ends the program; that is
    // why both results are kept and tested last.
    const bool carded = write_cards(s, records, w);
    listings.join();
    return listed && carded;
}

// Reads the options, gathers what the pages need, writes the site and exchanges it for the old
// one. The old site stays in place until the last step, so each failure before it only sets the
// status.
int run(const Parsed& p, std::FILE*, std::FILE* err) {
    SiteOptions options;
    std::string out;
    // A later --out or --title replaces an earlier one, while each --leave-out adds to the same
    // options.
    for (const auto& [id, value] : p.options) {
        if (id == kOut) out = value;
        if (id == kTitle) options.title = value;
        if (id == kIndexable) options.indexable = true;
        if (id == kLeaveOut && !leave_out(value, options))
            return usage_error(err,
                               "site: --leave-out takes address, about or a field's CSV "
                               "name, not '" +
                                   value + "'");
    }
    int status = 0;
    if (!folder_and_year("site", p, 2, "the folder and the year code", err, status)) return status;
    if (out.empty()) return usage_error(err, "site: name the site's folder with --out");
    std::string why;
    ReaderFiles files(p.operands[0], p.operands[1], wait_of(p), err);
    // directories_of is called only when the files are ready; both failures end up as a negative
    // number and status 1.
    const int clsno = files.ready() ? directories_of(files, err) : -1;
    if (clsno < 0) return 1;
    // The title is passed as given and filled in on the next line when it is missing or empty. The
    // empty members follow in the order in which the struct declares them.
    Site s{files, options, options.title, {}, {}, {}, clsno};
    if (s.title.empty()) s.title = "Easy Quorvalent Library System " + p.operands[1];
    s.order = persons_in_order(files.persons(), s.stems);
    s.sizes = directory_sizes(files, clsno);
    fault_point("after-reading");
    // Declared outside the block below, so it still exists while the folder's destructor removes
    // an unfinished temporary.
    StopOnSignal signals;
    int signal = 0;
    {
        SiteFolder folder;
        std::vector<std::string> folders = {"names", "d", "p", "data"};
        // The folder p stands earlier in the list, which matters: open() makes the folders in
        // turn, one level at a time, and p/ must exist first.
        for (int f = 0; f < kCardFolders; ++f) folders.push_back("p/" + card_folder_name(f));
        const bool opened = folder.open(out, folders, why);
        if (!opened) std::fprintf(err, "eqls-rec: site: %s\n", why.c_str());
        Writer writer(folder, err);
        // The writer has printed its own message by now, so only the status is set. A stop by
        // signal comes here too, and its 1 gives way to the signal's status at the end.
        if (!opened || !write_site(s, writer)) {
            status = 1;
        } else if (!folder.finish(why)) {
            std::fprintf(err, "eqls-rec: site: %s\n", why.c_str());
            status = 1;
        } else {
            fault_point("before-renames");
            // The last look before the old site is replaced: a signal seen here skips the
            // exchange, and the new folder is removed at the end of the block.
            if (!(signal = StopOnSignal::stopped()) && !folder.exchange(why)) {
                std::fprintf(err, "eqls-rec: site: %s\n", why.c_str());
                status = 1;
            }
        }
    }  // a folder not committed is removed here
    // A signal while the folders were exchanged waited for them.
    if (!signal) signal = StopOnSignal::stopped();
    // A signal outweighs the status, in the shell's manner: SIGINT, 2, gives 130 and SIGTERM, 15,
    // gives 143. One that came during the exchange gives this too, even though the new site is in
    // place.
    return signal ? 128 + signal : status;
}

}  // namespace

const Command site_command{
    "site",
    "site [--no-wait] DIR YY --out SITE [--title TEXT] [--leave-out FIELD]... [--indexable]",
    "  site    writes a static web edition of the pair into the folder SITE:\n"
    "          index.html with a find form that answers in the page as find\n"
    "          does, the names, every directory and its listing, a page per\n"
    "          card. --leave-out address, about or a field's CSV name keeps\n"
    "          that field out of every page and the search data (repeatable);\n"
    "          pages carry noindex unless --indexable. SITE is replaced whole,\n"
    "          and refused when it is a symbolic link or holds other files.\n",
    kOptions, run};

}  // namespace rectool
