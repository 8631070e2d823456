#pragma once

#include "jetheaders.h"

#include <QtGlobal>

#include <vector>

// What the pages of an Access file show by themselves, without its list of
// tables (the rows of MSysObjects), so that the list can be checked.
namespace JetPages {

// The page of every definition of a table of the user's kind the file holds:
// each page of type 0x02 that begins such a definition (a long definition
// goes on into further pages of the same type, which are left out). Access
// gives some of its own tables this kind too (MSysNavPaneGroups), but never
// its list of tables, MSysObjects.
std::vector<quint32> userTableDefinitions(MdbHandle *mdb, qint64 fileSize);

// True for a page that holds long values (memo, OLE): a data page tagged "LVAL".
bool holdsLongValues(const unsigned char *page);

} // namespace JetPages
