/*
 * Builds the about dialog's widgets from the form it inherits.
 */
#include "wndsobre.h"

WndSobre::WndSobre(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setupUi(this);
}
