#pragma once

#include <QString>

#include <functional>
#include <vector>

// A book as a reader of one kind of source (a Bible module, a text file, a
// document) finds it, before it is written as a book file. Every reader
// fills one; one writer turns it into tblMain and tblSettings.
struct SourceParagraph {
    // The printed page the paragraph stands on, 0 for a page with no number
    // (front matter numbered in roman figures, say).
    int page = 1;
    // The section label that stands on this paragraph: set on the first
    // paragraph of each section only, empty elsewhere.
    QString section;
    QString body;
};

struct SourceBook {
    QString name;
    std::vector<SourceParagraph> paragraphs;
    // Whether the printed pages come from the source itself (page labels,
    // page breaks it recorded); false when they are laid out here.
    bool pagesFromSource = false;
    // What the reader wants the user to know besides the counts, such as
    // "read as Windows-1252".
    QString remark;
};

// How far a reader has come, 0 to 100; called often, cheaply ignored.
using ImportProgress = std::function<void(int percent)>;
