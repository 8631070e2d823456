#pragma once

#include "books/bookcontents.h"
#include "text/foldedcopy.h"
#include "text/foldedsubstring.h"
#include "text/likepattern.h"
#include "text/markfolding.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A condition over the paragraphs of tblMain, built by the program from
// structured values. Nothing the user types is ever turned into SQL text:
// a criterion is evaluated by the engine itself, so a quote in a section
// label or a search text is just a character.
//
// description() gives the condition in the database's expression syntax,
// for display only, with each single quote doubled:
//   Criterion::pageEquals(12)                      -> page = 12
//   Criterion::romanEquals("Gideon's")             -> ROMAN = 'Gideon''s'
//   Criterion::romanNotEmpty()                     -> roman <> ''
//   Criterion::like(TextField::Body, "*light*")    -> body Like '*light*'
class Criterion {
public:
    enum class Kind { IdEquals, PageEquals, RomanEquals, RomanNotEmpty, Like, And, Or, Unusable };

    static Criterion idEquals(double id);
    static Criterion pageEquals(double page);
    static Criterion romanEquals(const QString &label);
    static Criterion romanNotEmpty();
    // Fails with a message for the user when the pattern is ill-formed.
    // With Marks::Ignore, letters match without their accents and vowel
    // marks on both sides (markfolding.h); the pattern keeps its meaning.
    static std::optional<Criterion> like(
        TextField field, const QString &pattern, QString *error, Marks marks = Marks::Keep);
    static Criterion allOf(Criterion left, Criterion right);
    static Criterion anyOf(Criterion left, Criterion right);
    // A condition the database refuses, as a query with an ill-formed pattern
    // is: a record source made of it is still a query (not the whole book), but
    // refreshing on it fails with `reason`. `text` is what description() gives.
    static Criterion unusable(const QString &text, const QString &reason);

    bool isUsable() const { return m_kind != Kind::Unusable; }
    // Why the database refuses an unusable condition; empty otherwise.
    const QString &refusal() const { return m_refusal; }

    Kind kind() const { return m_kind; }
    bool matches(const BookContents &contents, int index) const;
    // The first paragraph at or after `from` that matches (the last at or
    // before it, going back), or -1: the same answer as matches() paragraph
    // by paragraph, found by one scan of the folded copy where it can be.
    int nextMatch(const BookContents &contents, int from) const;
    int previousMatch(const BookContents &contents, int from) const;
    // Every paragraph that matches, in order.
    std::vector<int> matchingIndexes(const BookContents &contents) const;
    QString description() const;

private:
    Criterion() = default;

    Kind m_kind = Kind::IdEquals;
    double m_number = 0;
    TextField m_field = TextField::Body;
    Marks m_marks = Marks::Keep;
    QString m_text; // label or pattern as given
    QString m_foldedText; // label folded for the comparison
    QString m_refusal; // why an unusable condition is refused
    std::shared_ptr<const LikePattern> m_pattern;
    // For "*text*" without wildcards: the same answer, found faster.
    std::shared_ptr<const FoldedSubstring> m_contains;
    std::shared_ptr<const FoldedNeedle> m_needle; // the same text, for a folded copy
    std::shared_ptr<const std::vector<Criterion>> m_operands;
};
