#pragma once

#include <QFileDialog>
#include <QIdentityProxyModel>
#include <QString>
#include <memory>

class QWidget;

// The dates of Qt's own file dialog in Brazilian Portuguese ("18/12/2020 15:04"), whatever the
// system's locale (the dialog's list writes them in it: "18 Dec 2020" under C). Only the
// column of dates changes; sizes and every number the program shows or writes stay as they
// are.
class DatasEmPortugues : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
};

// A file dialog to open an existing file or to save one, with those dates where Qt draws the
// dialog itself (a platform's own dialog keeps its own); not yet shown.
std::unique_ptr<QFileDialog> criarDialogoDeArquivo(QWidget* parent, const QString& titulo,
    const QString& pasta, const QString& filtros, QFileDialog::AcceptMode modo);

// Runs such a dialog as QFileDialog::getOpenFileName and getSaveFileName do: the name chosen,
// empty when the user gave up. `filtroEscolhido`, when given, selects a filter and receives
// the one chosen.
QString pedirArquivo(QWidget* parent, const QString& titulo, const QString& pasta,
    const QString& filtros, QFileDialog::AcceptMode modo, QString* filtroEscolhido = nullptr);
