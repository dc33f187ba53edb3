#pragma once

#include <QWidget>

// A bevel drawn as a sunken line along its top edge (a dark pixel row over a
// light one); the rest of it is bare background.
class TopLineBevel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};
