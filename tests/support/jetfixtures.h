#pragma once

#include "absentmaterial.h"

#include <QString>

// The real Access files shared beside the project, read in place from
// $ORVALIS_SHARED_DIR/jet-fixtures (never copied into it): the folder, or an
// empty string where they are not here.
QString jetFixtureFolder();
QString jetFixture(const QString &name);
// Why they skip: the folder looked in, by its path.
const char *jetFixturesAbsentReason();

#define REQUIRE_JET_FIXTURES()                                                                     \
    do {                                                                                           \
        if (jetFixtureFolder().isEmpty())                                                          \
            SKIP_FOR_ABSENT_MATERIAL(jetFixturesAbsentReason());                                   \
    } while (false)
