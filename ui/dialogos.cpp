#include "dialogos.h"

#include <QFileDialog>
#include <QMessageBox>

Dialogos::Dialogos()
    : warning([](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text);
    })
    , information([](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::information(parent, title, text);
    })
    , saveFileName(
          [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
              return QFileDialog::getSaveFileName(parent, caption, dir, filter);
          })
    , openFileName(
          [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
              return QFileDialog::getOpenFileName(parent, caption, dir, filter);
          })
{ }
