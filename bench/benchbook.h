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
bool bindWholeBook(DataSource *source, benchmark::State &state, const QString &path);

// The bench book, or a book at the format's limit made from it once per run
// (32,767 paragraphs of two of its verses each; bench_limitbook.cpp).
enum class BenchBook { Kjv, AtLimit };
const QString &limitBookPath();
bool bindBook(DataSource *source, benchmark::State &state, BenchBook book);

// Makes the QApplication that benchmarks of widgets need, once per run, on the
// offscreen platform unless QT_QPA_PLATFORM names another: they run without a
// screen.
void ensureApplication();
