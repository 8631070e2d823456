#pragma once

#include "settings/displaysettings.h"

#include <QString>

#include <optional>

class QWidget;

// What the output features read from the main window: the shown page as its
// boxes hold it (LF line breaks), the caption and the current row's printed
// page. The main window hands one out; tests give a fake.
class PageView {
public:
    virtual ~PageView() = default;

    virtual QString caption() const = 0;
    // The page text box txtMain: its whole text and its selection.
    virtual QString pageText() const = 0;
    virtual QString pageSelection() const = 0;
    // The note box txtNote.
    virtual QString noteText() const = 0;
    // The field `page` of the main data source's current row, which is the
    // shown page's first paragraph.
    virtual std::optional<qint32> currentRowPage() const = 0;
    virtual const DisplaySettings &display() const = 0;
    // The window that owns the output's windows and dialogs.
    virtual QWidget *window() const = 0;
};
