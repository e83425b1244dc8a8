// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

namespace korvanelight {

// A one-line label whose text may be longer than its room (the status bar's line): it draws
// what fits, cut at the end with "…", and shows the whole text as its tooltip while it is cut.
// Its text() stays whole, so screen readers and anyone reading the label get all of it.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // What the label draws at its present width.
    QString shownText() const;

    // Any width will do: the text is cut to fit rather than widening the window.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvanelight
