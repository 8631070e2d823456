#pragma once

#include <benchmark/benchmark.h>

#include <QString>

class DataSource;

// The book every benchmark reads: the whole King James Bible of the sample
// library (95kjv.mdb, 31,102 paragraphs), so the figures are those of a real
// book and not of a test fixture.
const QString &benchBookPath();
void setBenchBookPath(const QString &path);

// Binds `source` to every paragraph of the bench book, as the reader and the
// Feast wizard do when they open it. When the book cannot be read the
// benchmark is skipped with the engine's message and false comes back.
bool bindWholeBook(DataSource *source, benchmark::State &state);

// Makes the QApplication that benchmarks of widgets need, once per run, on the
// offscreen platform unless QT_QPA_PLATFORM names another: they run without a
// screen.
void ensureApplication();
