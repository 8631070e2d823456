#pragma once

#include <QString>

// The book every benchmark reads: the whole King James Bible of the sample
// library (95kjv.mdb, 31,102 paragraphs), so the figures are those of a real
// book and not of a test fixture.
const QString &benchBookPath();
void setBenchBookPath(const QString &path);
