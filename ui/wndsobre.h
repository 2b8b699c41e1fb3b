#pragma once

#include "ui_wSobre.h"

#include <QDialog>

// The about dialog: logo, product name, version, authors and institutions.
class WndSobre : public QDialog, public Ui_wSobre {
    Q_OBJECT

public:
    explicit WndSobre(QWidget* parent = nullptr, Qt::WindowFlags f = {});
};
