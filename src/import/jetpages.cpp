/*
 * Finds table definitions by reading the pages of an Access file one after another instead of
 * trusting its table list. One pass collects both the pages that look like user tables and the
 * pages that others continue into; the difference is the result, in ascending order.
 */
#include "jetpages.h"

#include <cstring>
#include <set>

namespace {

constexpr unsigned char TableDefinitionPage = 0x02;
constexpr unsigned char DataPage = 0x01;
constexpr unsigned char UserTable = 0x4e;
// Where a definition page keeps the kind of table, by version.
constexpr int Jet3TableKindOffset = 20;
constexpr int Jet4TableKindOffset = 40;
constexpr int NextPageOffset = 4;

quint32 u32(const unsigned char *p)
{
    // Copied and not cast, as p need not be aligned for a 32-bit read.
    quint32 value;
    std::memcpy(&value, p, 4);
    return value;
}

} // namespace

namespace JetPages {

std::vector<quint32> userTableDefinitions(MdbHandle *mdb, qint64 fileSize)
{
    const qint64 pageSize = mdb->fmt->pg_size;
    const int kindOffset
        = mdb->f->jet_version == MDB_VER_JET3 ? Jet3TableKindOffset : Jet4TableKindOffset;
    // Rounds up, so a cut-off last page is counted: 10000 bytes in pages of 4096 give 3.
    const qint64 pages = (fileSize + pageSize - 1) / pageSize;
    std::set<quint32> first;
    std::set<quint32> continued;
    // Page 0 is the file's header.
    for (qint64 page = 1; page < pages; ++page) {
        // A page that does not come back whole is passed over, and the scan goes on.
        if (mdb_read_alt_pg(mdb, static_cast<unsigned long>(page)) != pageSize)
            continue;
        const auto *bytes = static_cast<const unsigned char *>(mdb->alt_pg_buf);
        if (bytes[0] != TableDefinitionPage)
            continue;
        if (const quint32 next = u32(bytes + NextPageOffset))
            continued.insert(next);
        if (bytes[kindOffset] == UserTable)
            first.insert(quint32(page));
    }
    std::vector<quint32> result;
    for (const quint32 page : first) {
        // Tested only after the scan, because a link may point to a page that was visited earlier.
        if (!continued.count(page))
            result.push_back(page);
    }
    return result;
}

bool holdsLongValues(const unsigned char *page)
{
    return page[0] == DataPage && std::memcmp(page + 4, "LVAL", 4) == 0;
}

} // namespace JetPages
