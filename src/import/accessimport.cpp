#include "accessimport.h"

#include "jetheaders.h"
#include "jetpages.h"
#include "jetvalues.h"
#include "sqlitetarget.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// Column types libmdb 1.0 has no names for.
constexpr int JetBigInt = 0x13;
constexpr int JetExtendedDateTime = 0x14;

constexpr int RowOffsetMask = 0x1fff;
constexpr int RowDeleted = 0x4000;
constexpr int MemoHeaderSize = 12;
// A calculated column stores its result after a 16-byte header and the
// result's length in 4 bytes.
constexpr int CalculatedHeaderSize = 20;
constexpr quint32 MemoInline = 0x80000000u;
constexpr quint32 MemoSinglePage = 0x40000000u;
constexpr quint32 MemoLengthMask = 0x3fffffffu;
// An ACE file encrypted with Office's cryptography keeps the size of its
// encryption header here; it is zero in every plain file.
constexpr int AceEncryptionHeaderOffset = 0x298;

struct MdbCloser {
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
struct TableCloser {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};

quint32 u32(const unsigned char *p)
{
    quint32 value;
    std::memcpy(&value, p, 4);
    return value;
}

// A calculated column's stored result without its header; left as it is
// when the header does not fit.
void unwrapCalculated(const unsigned char **raw, int *size)
{
    if (*size < CalculatedHeaderSize)
        return;
    const quint32 length = u32(*raw + CalculatedHeaderSize - 4);
    if (length <= quint32(*size - CalculatedHeaderSize)) {
        *raw += CalculatedHeaderSize;
        *size = int(length);
    }
}

class Importer {
public:
    static QString damaged(const QString &what) { return QStringLiteral("damaged: ") + what; }

    bool openSource(const QString &path, QString *error);
    bool copyTables(SqliteTarget &target, AccessImportResult *result, QString *error);

private:
    enum class Kind { Integer, Real, Text, Blob };
    struct ColumnPlan {
        MdbColumn *column;
        int type; // the column's type; for a calculated column its result's
        Kind kind;
        bool calculated;
    };
    static Kind kindOf(int type);
    static ColumnPlan planFor(MdbColumn *column);

    bool copyTable(MdbCatalogEntry *entry, SqliteTarget &target, qint64 *rows, QString *error);
    bool bindField(SqliteTarget &target, int parameter, const ColumnPlan &plan,
        const MdbField &field, QString *error);
    bool readLongValue(const unsigned char *header, int size, QByteArray *out);
    bool checkListOfTables(QString *error);
    bool liesPastTheEnd(qint64 page, qint64 offset, qint64 size) const;
    QString textOf(const unsigned char *raw, int size) const;

    std::unique_ptr<MdbHandle, MdbCloser> m_mdb;
    bool m_jet3 = false;
    int m_codePage = 1252;
    qint64 m_fileSize = 0;
};

bool Importer::openSource(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read: ") + file.errorString();
        return false;
    }
    const QByteArray header = file.read(4096);
    m_fileSize = file.size();
    file.close();
    const QByteArray signature = header.mid(4, 15);
    const bool jet = signature == "Standard Jet DB";
    const bool ace = signature == "Standard ACE DB";
    if (!jet && !ace) {
        *error = QStringLiteral("not an Access database");
        return false;
    }
    if (ace && header.size() > AceEncryptionHeaderOffset + 1
        && (header[AceEncryptionHeaderOffset] || header[AceEncryptionHeaderOffset + 1])) {
        *error = QStringLiteral("encrypted; an encrypted Access file cannot be read");
        return false;
    }
    // MDB_NOFLAGS opens the file read-only.
    m_mdb.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!m_mdb) {
        *error = damaged(QStringLiteral("its header cannot be read"));
        return false;
    }
    m_jet3 = m_mdb->f->jet_version == MDB_VER_JET3;
    m_codePage = m_mdb->f->code_page ? m_mdb->f->code_page : 1252;
    if (!mdb_read_catalog(m_mdb.get(), MDB_TABLE)) {
        *error = damaged(QStringLiteral("its list of tables cannot be read"));
        return false;
    }
    return checkListOfTables(error);
}

// A damaged page of the list of tables loses the tables it named without
// any other sign: every user table whose definition is among the file's
// pages must be listed.
bool Importer::checkListOfTables(QString *error)
{
    std::set<quint32> listed;
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
        const auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type == MDB_TABLE)
            listed.insert(quint32(entry->table_pg));
    }
    for (const quint32 page : JetPages::userTableDefinitions(m_mdb.get(), m_fileSize)) {
        if (!listed.count(page)) {
            *error = damaged(
                QStringLiteral("the table defined on page %1 is missing from its list of tables")
                    .arg(page));
            return false;
        }
    }
    return true;
}

// A file cut short reads as zeros past its end.
bool Importer::liesPastTheEnd(qint64 page, qint64 offset, qint64 size) const
{
    return page * m_mdb->fmt->pg_size + offset + size > m_fileSize;
}

bool Importer::copyTables(SqliteTarget &target, AccessImportResult *result, QString *error)
{
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        qint64 rows = 0;
        if (!copyTable(entry, target, &rows, error))
            return false;
        ++result->tables;
        result->rows += rows;
    }
    return true;
}

QString Importer::textOf(const unsigned char *raw, int size) const
{
    return m_jet3 ? JetValues::codePageText(raw, size, m_codePage)
                  : JetValues::unicodeText(raw, size);
}

// Memo and OLE values live outside the row: inline after a 12-byte header,
// in one row of a long-value page, or in a chain of such rows, each starting
// with the page and row of the next.
bool Importer::readLongValue(const unsigned char *header, int size, QByteArray *out)
{
    out->clear();
    if (size == 0)
        return true;
    if (size < MemoHeaderSize)
        return false;
    const quint32 word = u32(header);
    const qint64 length = word & MemoLengthMask;
    if (word & MemoInline) {
        const qint64 available = size - MemoHeaderSize;
        out->append(reinterpret_cast<const char *>(header + MemoHeaderSize),
            int(std::min(length, available)));
        return true;
    }
    if ((word & 0xf0000000u) != 0 && !(word & MemoSinglePage))
        return false;
    MdbHandle *mdb = m_mdb.get();
    quint32 pageRow = u32(header + 4);
    const bool singlePage = word & MemoSinglePage;
    // Each link carries at least one byte: more links than bytes is a loop.
    for (qint64 links = 0; pageRow != 0 && links <= length; ++links) {
        void *buffer = nullptr;
        int offset = 0;
        size_t rowSize = 0;
        if (mdb_find_pg_row(mdb, int(pageRow), &buffer, &offset, &rowSize) != 0)
            return false;
        if (offset < 0 || size_t(offset) + rowSize > size_t(mdb->fmt->pg_size))
            return false;
        // An overwritten page would give its random bytes as the text.
        const auto *page = static_cast<const unsigned char *>(buffer);
        if (!JetPages::holdsLongValues(page)
            || liesPastTheEnd(pageRow >> 8, offset, qint64(rowSize)))
            return false;
        const auto *row = page + offset;
        if (singlePage) {
            out->append(
                reinterpret_cast<const char *>(row), int(std::min<qint64>(length, rowSize)));
            return true;
        }
        if (rowSize < 4)
            return false;
        pageRow = u32(row);
        out->append(reinterpret_cast<const char *>(row + 4), int(rowSize - 4));
        if (out->size() >= length) {
            out->truncate(int(length));
            return true;
        }
    }
    return out->size() == length;
}

bool Importer::bindField(SqliteTarget &target, int parameter, const ColumnPlan &plan,
    const MdbField &field, QString *error)
{
    MdbColumn *column = plan.column;
    const int type = plan.type;
    if (type == MDB_BOOL && !plan.calculated) {
        // A Yes/No value is its bit in the row's null mask.
        target.bindInteger(parameter, field.is_null ? 0 : 1);
        return true;
    }
    if (field.is_null) {
        target.bindNull(parameter);
        return true;
    }
    int size = field.siz;
    if (field.start < 0 || size < 0 || field.start + size > m_mdb->fmt->pg_size) {
        *error = damaged(QStringLiteral("a row of table \"%1\" runs past its page")
                             .arg(QString::fromUtf8(column->table->name)));
        return false;
    }
    // Only now: a position past the page is not even to be pointed at (found by fuzzing).
    const unsigned char *raw = m_mdb->pg_buf + field.start;
    // A calculated column's result comes after its header; an empty result
    // of a number or date is NULL, of a Yes/No result No. A memo result is
    // a long value, whose content holds the header.
    if (plan.calculated && type == MDB_MEMO) {
        QByteArray value;
        if (!readLongValue(raw, size, &value)) {
            *error = damaged(QStringLiteral("a long value of column \"%1\" cannot be read")
                                 .arg(QString::fromUtf8(column->name)));
            return false;
        }
        const auto *result = reinterpret_cast<const unsigned char *>(value.constData());
        int length = int(value.size());
        unwrapCalculated(&result, &length);
        target.bindText(parameter, textOf(result, length));
        return true;
    }
    if (plan.calculated) {
        unwrapCalculated(&raw, &size);
        if (size == 0 && type != MDB_TEXT) {
            if (type == MDB_BOOL)
                target.bindInteger(parameter, 0);
            else
                target.bindNull(parameter);
            return true;
        }
    }
    auto needs = [&](int bytes) {
        if (size >= bytes)
            return true;
        *error = damaged(QStringLiteral("a value of column \"%1\" is too short")
                             .arg(QString::fromUtf8(column->name)));
        return false;
    };
    switch (type) {
    case MDB_BOOL: // a calculated Yes/No result, stored as a byte
        target.bindInteger(parameter, raw[0] != 0 ? 1 : 0);
        return true;
    case MDB_BYTE:
        if (!needs(1))
            return false;
        target.bindInteger(parameter, raw[0]);
        return true;
    case MDB_INT: {
        if (!needs(2))
            return false;
        qint16 value;
        std::memcpy(&value, raw, 2);
        target.bindInteger(parameter, value);
        return true;
    }
    case MDB_LONGINT:
    case MDB_COMPLEX: {
        if (!needs(4))
            return false;
        qint32 value;
        std::memcpy(&value, raw, 4);
        target.bindInteger(parameter, value);
        return true;
    }
    case JetBigInt: {
        if (!needs(8))
            return false;
        qint64 value;
        std::memcpy(&value, raw, 8);
        target.bindInteger(parameter, value);
        return true;
    }
    case MDB_MONEY: {
        if (!needs(8))
            return false;
        qint64 value;
        std::memcpy(&value, raw, 8);
        target.bindText(parameter, JetValues::currencyText(value));
        return true;
    }
    case MDB_FLOAT: {
        if (!needs(4))
            return false;
        float value;
        std::memcpy(&value, raw, 4);
        target.bindReal(parameter, value);
        return true;
    }
    case MDB_DOUBLE: {
        if (!needs(8))
            return false;
        double value;
        std::memcpy(&value, raw, 8);
        target.bindReal(parameter, value);
        return true;
    }
    case MDB_DATETIME: {
        if (!needs(8))
            return false;
        double value;
        std::memcpy(&value, raw, 8);
        target.bindText(parameter, JetValues::dateText(value));
        return true;
    }
    case JetExtendedDateTime:
        target.bindText(parameter,
            JetValues::extendedDateText(QByteArray(reinterpret_cast<const char *>(raw), size)));
        return true;
    case MDB_NUMERIC:
        if (!needs(17))
            return false;
        // libmdb 1.0 reads a Decimal's precision into col_scale and its scale
        // into col_prec (its own printing swaps them back).
        target.bindText(parameter, JetValues::decimalText(raw, size, column->col_prec));
        return true;
    case MDB_REPID:
        if (!needs(16))
            return false;
        target.bindText(parameter, JetValues::guidText(raw));
        return true;
    case MDB_TEXT:
        target.bindText(parameter, textOf(raw, size));
        return true;
    case MDB_MEMO:
    case MDB_OLE: {
        QByteArray value;
        if (!readLongValue(raw, size, &value)) {
            *error = damaged(QStringLiteral("a long value of column \"%1\" cannot be read")
                                 .arg(QString::fromUtf8(column->name)));
            return false;
        }
        if (type == MDB_MEMO)
            target.bindText(parameter,
                textOf(reinterpret_cast<const unsigned char *>(value.constData()), value.size()));
        else
            target.bindBlob(parameter, value);
        return true;
    }
    default: // Binary, and any type this program does not know: the bytes as they are
        target.bindBlob(parameter, QByteArray(reinterpret_cast<const char *>(raw), size));
        return true;
    }
}

Importer::Kind Importer::kindOf(int type)
{
    switch (type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case JetBigInt:
        return Kind::Integer;
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return Kind::Real;
    case MDB_MONEY:
    case MDB_NUMERIC:
    case MDB_DATETIME:
    case JetExtendedDateTime:
    case MDB_REPID:
    case MDB_TEXT:
    case MDB_MEMO:
        return Kind::Text;
    default:
        return Kind::Blob;
    }
}

// A calculated column's value has the type of its ResultType property,
// whatever type its definition names.
Importer::ColumnPlan Importer::planFor(MdbColumn *column)
{
    ColumnPlan plan { column, column->col_type, Kind::Blob,
        mdb_col_get_prop(column, "Expression") != nullptr };
    if (plan.calculated) {
        bool ok = false;
        const int resultType = QByteArray(mdb_col_get_prop(column, "ResultType")).toInt(&ok);
        if (ok && resultType > 0)
            plan.type = resultType;
    }
    plan.kind = kindOf(plan.type);
    return plan;
}

bool Importer::copyTable(MdbCatalogEntry *entry, SqliteTarget &target, qint64 *rows, QString *error)
{
    MdbHandle *mdb = m_mdb.get();
    const QString tableName = QString::fromUtf8(entry->object_name);
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get())) {
        *error = damaged(QStringLiteral("table \"%1\" cannot be read").arg(tableName));
        return false;
    }
    std::vector<ColumnPlan> plans;
    std::vector<SqliteTarget::Column> columns;
    std::set<QByteArray> names;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        const ColumnPlan plan = planFor(column);
        // Neither Access nor SQLite lets a table have two columns of one name
        // (SQLite compares ASCII letters without their case).
        if (!names.insert(QByteArray(column->name).toLower()).second) {
            *error = damaged(QStringLiteral("the definition of table \"%1\" is damaged: it names "
                                            "column \"%2\" twice")
                                 .arg(tableName, QString::fromUtf8(column->name)));
            return false;
        }
        static const char *const typeNames[] = { "INTEGER", "REAL", "TEXT", "BLOB" };
        columns.push_back({ QString::fromUtf8(column->name), typeNames[int(plan.kind)] });
        plans.push_back(plan);
    }
    if (!target.createTable(tableName, columns, error))
        return false;

    std::vector<MdbField> fields(std::max<size_t>(1, table->num_cols));
    mdb_rewind_table(table.get());
    table->cur_pg_num = 1;
    table->cur_row = 0;
    // libmdb walks the table's pages through its page map without checking
    // that there is one (found by fuzzing: a damaged table definition).
    if (table->num_cols != 0 && (!table->usage_map || table->map_sz == 0)) {
        if (table->num_rows == 0)
            return true;
        *error = damaged(QStringLiteral("table \"%1\" has no list of its pages").arg(tableName));
        return false;
    }
    if (table->num_cols == 0 || !mdb_read_next_dpg(table.get())) {
        if (table->num_rows == 0)
            return true;
        *error = damaged(QStringLiteral("the rows of table \"%1\" cannot be read").arg(tableName));
        return false;
    }
    for (;;) {
        const unsigned rowCount = unsigned(mdb_get_int16(mdb->pg_buf, mdb->fmt->row_count_offset));
        if (table->cur_row >= rowCount) {
            table->cur_row = 0;
            if (!mdb_read_next_dpg(table.get()))
                break;
            continue;
        }
        const int rowNumber = int(table->cur_row++);
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, rowNumber, &start, &size) == -1 || size == 0)
            continue;
        if (start & RowDeleted)
            continue;
        start &= RowOffsetMask;
        if (liesPastTheEnd(qint64(mdb->cur_pg), start, qint64(size))) {
            *error = damaged(QStringLiteral("a row of table \"%1\" lies past the end of the file; "
                                            "the file is cut short")
                                 .arg(tableName));
            return false;
        }
        if (mdb_crack_row(table.get(), start, size, fields.data()) < 0) {
            *error = damaged(QStringLiteral("a row of table \"%1\" cannot be read").arg(tableName));
            return false;
        }
        for (unsigned i = 0; i < table->num_cols; ++i) {
            const MdbField &field = fields[i];
            if (!bindField(target, int(i) + 1, plans[size_t(field.colnum)], field, error))
                return false;
        }
        if (!target.insertRow(error))
            return false;
        ++*rows;
    }
    // A file cut short, or a data page overwritten, loses rows without any
    // other sign: the table's own count tells. Files in use often store a
    // count lower than the rows they hold, which every reader reads: more
    // rows than the count is no damage.
    if (*rows < qint64(table->num_rows)) {
        *error = damaged(QStringLiteral("table \"%1\" holds %2 rows, %3 of them could be read")
                             .arg(tableName)
                             .arg(table->num_rows)
                             .arg(*rows));
        return false;
    }
    return true;
}

} // namespace

AccessImportResult importAccessFile(
    const QString &accessPath, const QString &sqlitePath, const AccessImportOptions &options)
{
    AccessImportResult result;
    const QFileInfo source(accessPath);
    const QFileInfo destination(sqlitePath);
    if (destination.exists() && source.exists()
        && destination.canonicalFilePath() == source.canonicalFilePath()) {
        result.error = QStringLiteral("the SQLite file must not be the Access file itself");
        return result;
    }
    Importer importer;
    if (!importer.openSource(accessPath, &result.error))
        return result;

    SqliteTarget target;
    if (!target.begin(sqlitePath, options.temporaryFileCreated, &result.error))
        return result;
    if (!importer.copyTables(target, &result, &result.error) || !target.commit(&result.error)) {
        target.abandon();
        result.tables = 0;
        result.rows = 0;
        return result;
    }
    result.ok = true;
    return result;
}
