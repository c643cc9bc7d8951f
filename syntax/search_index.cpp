// Indexes over the syntax tables, made on the first search of each table: formats by first byte,
// rows by key, names to their first row.
#include "syntax/search_index.h"
#include <array>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

using TableId = std::pair<const void *, int>;

struct FormatIndex {
    std::array<std::vector<int>, 256> by_first;
    std::unordered_map<edword, std::vector<int>> by_key;
};

// The index is kept under the table's address and n and never rebuilt, so rows must not change
// after the first search.
const FormatIndex &format_index(const kwrow *table, int n)
{
    // Map nodes stay put as other tables are added, so references returned earlier remain valid.
    static std::map<TableId, FormatIndex> made;
    auto [at, fresh] = made.try_emplace(TableId{table, n});
    if (fresh)
        for (int i = 0; i < n; ++i) {
            // The cast keeps bytes above 0x7F from becoming negative subscripts where char is
            // signed.
            at->second.by_first[static_cast<unsigned char>(table[i].fmt[0])].push_back(i);
            // If rows 3 and 7 share a key, the list is {3, 7}: kwsearch takes 3, encsearch may go
            // on to 7.
            at->second.by_key[table[i].key].push_back(i);
        }
    return at->second;
}

using NameIndex = std::unordered_map<std::string_view, int>;

template <typename Name>
int lookup(const void *table, int n, std::string_view name, Name nameof)
{
    static std::map<TableId, NameIndex> made;
    auto [at, fresh] = made.try_emplace(TableId{table, n});
    // A repeated name keeps its lowest row; the keys are views, so the table's strings must stay
    // in place.
    if (fresh)
        for (int i = 0; i < n; ++i)
            at->second.try_emplace(nameof(i), i);
    auto row = at->second.find(name);
    return row == at->second.end() ? -1 : row->second;
}

// Returned by reference for an absent key, so it must outlive the call.
const std::vector<int> NO_ROWS;

} // namespace

const std::vector<int> &rows_starting(const kwrow *table, int n, unsigned char c)
{
    return format_index(table, n).by_first[c];
}

const std::vector<int> &rows_keyed(const kwrow *table, int n, edword key)
{
    const auto &by_key = format_index(table, n).by_key;
    auto rows = by_key.find(key);
    return rows == by_key.end() ? NO_ROWS : rows->second;
}

int first_named(const char *const *words, int n, std::string_view name)
{
    return lookup(words, n, name, [words](int i) { return std::string_view(words[i]); });
}

int first_named(const functrow *table, int n, std::string_view name)
{
    return lookup(table, n, name, [table](int i) { return std::string_view(table[i].name); });
}
