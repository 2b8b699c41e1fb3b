// The about dialog as its form builds it.
#include "grupos.h"
#include "wndsobre.h"

#include <QPushButton>

// Sets the application font's point size for one test and restores the font afterwards.
class FonteDaAplicacao {
public:
    // Reads the current font before changing it, so an object made while another is alive restores
    // that one's size. Nested objects must therefore end in reverse order, as locals do.
    explicit FonteDaAplicacao(int pontos)
        : _anterior(QApplication::font())
    {
        // Works on a copy, so the family, weight and style stay as they were and the point size
        // alone changes.
        QFont fonte = _anterior;
        fonte.setPointSize(pontos);
        QApplication::setFont(fonte);
    }
    // Runs on an early return too: a failing QVERIFY leaves the test function, and the old font
    // still comes back before the next test.
    ~FonteDaAplicacao() { QApplication::setFont(_anterior); }

private:
    QFont _anterior;
};

// Qt Test runs init and cleanup around each test function and each data row, so a dialog that was
// resized or closed by one check does not reach the next.
class TesteSobre : public QObject {
    Q_OBJECT

    std::unique_ptr<WndSobre> sobre;

private slots:
    void init() { sobre = std::make_unique<WndSobre>(); }
    void cleanup() { sobre.reset(); }

    void dialogo()
    {
        QCOMPARE(sobre->objectName(), QString("wSobre"));
        QCOMPARE(sobre->size(), QSize(402, 295));
        // The limits leave one pixel of play in width (401 to 402) and none in height, which is
        // why the shown width is checked as a range and the height as an exact value.
        QCOMPARE(sobre->minimumSize(), QSize(401, 295));
        QCOMPARE(sobre->maximumSize(), QSize(402, 295));
        QCOMPARE(sobre->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(sobre->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(sobre->windowTitle(), QString("Sobre o Vastrel"));
        QVERIFY(sobre->styleSheet().isEmpty());
        QVERIFY(!sobre->isSizeGripEnabled());
        QVERIFY(sobre->isModal());
        // The window icon comes from the icon file, which needs the ICO plug-in.
        QVERIFY(!sobre->windowIcon().isNull());
        QCOMPARE(sobre->windowIcon().availableSizes(), QList<QSize>({ QSize(128, 128) }));
    }

    // Shown, the dialog keeps within its limits and the logo is drawn at 51 x 51. The dialog's
    // size is fixed, so its texts are checked at a desktop's usual 9-point font (the offscreen
    // platform's own default is 12 points).
    void tamanhoMostrado()
    {
        // Must come before the dialog is built again: the one from init was made with the
        // platform's font, and its layout was worked out for that size.
        const FonteDaAplicacao nove(9);
        sobre = std::make_unique<WndSobre>();
        sobre->show();
        QVERIFY(QTest::qWaitForWindowExposed(sobre.get()));
        QVERIFY(sobre->width() >= 401 && sobre->width() <= 402);
        QCOMPARE(sobre->height(), 295);
        // QWidget clamps a resize to the maximum size, so asking for 600 x 500 has to end at no
        // more than 402 x 295.
        sobre->resize(600, 500);
        QVERIFY(sobre->width() <= 402 && sobre->height() == 295);
        QCOMPARE(sobre->coronaLogo->size(), QSize(51, 51));
        // This flag also tells logos from texts in the loop below. A logo's size hint is that of
        // its unscaled image, which may well exceed 51 pixels, so the width check would be
        // meaningless for it.
        QVERIFY(sobre->coronaLogo->hasScaledContents());
        // Nothing is cut off: every text fits the room its label gets.
        for (const QLabel* rotulo : sobre->findChildren<QLabel*>())
            if (!rotulo->hasScaledContents())
                QVERIFY2(rotulo->sizeHint().width() <= rotulo->width(),
                    qPrintable(QString("%1: %2 > %3")
                                   .arg(rotulo->objectName())
                                   .arg(rotulo->sizeHint().width())
                                   .arg(rotulo->width())));
        // Destroys the dialog while the 9-point font is still set. The local font object ends
        // after this, and restoring the font would otherwise send a font change to a live dialog.
        sobre.reset();
    }

    void disposicao()
    {
        QCOMPARE(sobre->layout(), sobre->verticalLayout_3);
        QCOMPARE(sobre->verticalLayout_3->sizeConstraint(), QLayout::SetMinimumSize);
        QCOMPARE(sobre->verticalLayout_3->contentsMargins(), QMargins(4, 4, 4, 4));
        // A layout item holds a widget or a nested layout. Both are kept as QObject pointers so
        // that one list can hold the mixed sequence; a spacer is neither and would add a null,
        // making the comparison fail.
        QList<QObject*> itens;
        for (int i = 0; i < sobre->verticalLayout_3->count(); ++i) {
            QLayoutItem* item = sobre->verticalLayout_3->itemAt(i);
            itens << (item->widget() ? static_cast<QObject*>(item->widget()) : item->layout());
        }
        // Compares identity and order together: an item that is added, dropped or swapped with its
        // neighbour changes the list.
        QCOMPARE(itens,
            QList<QObject*>({ sobre->horizontalLayout, sobre->lbCriacao, sobre->label,
                sobre->label_3, sobre->hlNERU, sobre->hlTOLM, sobre->buttonBox }));
        QCOMPARE(sobre->horizontalLayout->itemAt(0)->widget(), sobre->coronaLogo);
        QCOMPARE(sobre->horizontalLayout->itemAt(1)->layout(), sobre->verticalLayout_2);
        QCOMPARE(sobre->verticalLayout_2->spacing(), 0);
        QCOMPARE(sobre->verticalLayout_2->sizeConstraint(), QLayout::SetDefaultConstraint);
        QCOMPARE(sobre->verticalLayout_2->itemAt(0)->widget(), sobre->lbTitulo);
        QCOMPARE(sobre->verticalLayout_2->itemAt(1)->widget(), sobre->lbVersao);
        QCOMPARE(sobre->hlNERU->spacing(), 20);
        QCOMPARE(sobre->hlNERU->contentsMargins().right(), 9);
        QCOMPARE(sobre->hlNERU->itemAt(0)->widget(), sobre->lbNERU);
        QCOMPARE(sobre->hlNERU->itemAt(1)->widget(), sobre->lfNERU);
        QCOMPARE(sobre->hlTOLM->spacing(), 8);
        QCOMPARE(sobre->hlTOLM->contentsMargins().right(), 2);
        QCOMPARE(sobre->hlTOLM->itemAt(0)->widget(), sobre->lbTOLM);
        QCOMPARE(sobre->hlTOLM->itemAt(1)->widget(), sobre->lfTOLM);
    }

    void rotulos_data()
    {
        // The row names are the labels' object names: rotulos looks its label up by the current
        // row's tag. The values of a row must follow the order and types of the columns declared
        // here.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("familia");
        QTest::addColumn<int>("pontos"); // -1: inherited
        QTest::addColumn<bool>("negrito");
        QTest::addColumn<QSize>("minimo");
        QTest::newRow("lbTitulo") << "Vastrel"
                                  << "Open Sans" << 16 << true << QSize(0, 0);
        QTest::newRow("lbVersao") << "versão 1.0 - maio/2020"
                                  << "Open Sans" << 9 << false << QSize(0, 0);
        QTest::newRow("lbCriacao") << "Criação e Desenvolvimento"
                                   << "Open Sans" << 12 << false << QSize(261, 24);
        QTest::newRow("label") << "Fulana de Tal (NERU)"
                               << "Arial" << -1 << false << QSize(0, 0);
        QTest::newRow("label_3") << "Beltrano de Tal (TOLM)"
                                 << "Arial" << -1 << false << QSize(0, 0);
        QTest::newRow("lbNERU")
            << "Núcleo Experimental de Redes Urbanas da\nUniversidade do Vale Imaginário (NERU)"
            << "Open Sans" << -1 << false << QSize(335, 39);
        QTest::newRow("lbTOLM") << "Tecnologia em Otimização e Lógica (TOLM)"
                                << "Open Sans" << -1 << false << QSize(335, 20);
    }
    void rotulos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, familia);
        QFETCH(int, pontos);
        QFETCH(bool, negrito);
        QFETCH(QSize, minimo);
        const QLabel* rotulo = sobre->findChild<QLabel*>(QTest::currentDataTag());
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), texto);
        QCOMPARE(rotulo->font().family(), familia);
        // A negative size means the label sets none and must match the dialog. "label" thus passes
        // at whatever default the platform has, while "lbTitulo" must be exactly 16.
        QCOMPARE(rotulo->font().pointSize(), pontos < 0 ? sobre->font().pointSize() : pontos);
        QCOMPARE(rotulo->font().bold(), negrito);
        QCOMPARE(rotulo->minimumSize(), minimo);
        // The indent applies to the two name lines alone, so it is checked by pointer here instead
        // of being a column that the other rows would have to fill.
        if (rotulo == sobre->label || rotulo == sobre->label_3)
            QCOMPARE(rotulo->indent(), 12);
    }

    void logotipos_data()
    {
        // As with the texts, the row name is the object name by which logotipos finds the label.
        QTest::addColumn<QString>("imagem");
        QTest::addColumn<QSize>("minimo");
        QTest::newRow("coronaLogo") << ":/icones/coronaLogo128.png" << QSize(51, 51);
        QTest::newRow("lfNERU") << ":/instituicoes/neru.png" << QSize(29, 39);
        QTest::newRow("lfTOLM") << ":/instituicoes/tolmTransp.png" << QSize(40, 39);
    }
    void logotipos()
    {
        QFETCH(QString, imagem);
        QFETCH(QSize, minimo);
        const QLabel* logo = sobre->findChild<QLabel*>(QTest::currentDataTag());
        QVERIFY(logo);
        QVERIFY(logo->text().isEmpty());
        QVERIFY(logo->hasScaledContents());
        QCOMPARE(logo->minimumSize(), minimo);
        QCOMPARE(logo->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(logo->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        // Needed before the comparison: if the image were absent from the resources, both sides
        // would be null images, and those compare equal.
        QVERIFY(!logo->pixmap(Qt::ReturnByValue).isNull());
        // QImage equality also requires the same pixel format, and a pixmap may be stored in
        // another format than the file loads in. Converting both sides leaves the pixels as the
        // difference that counts.
        QCOMPARE(logo->pixmap(Qt::ReturnByValue)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
            QImage(imagem).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void botoes()
    {
        QCOMPARE(sobre->buttonBox->orientation(), Qt::Horizontal);
        QCOMPARE(sobre->buttonBox->standardButtons(), QDialogButtonBox::Ok);
        QVERIFY(sobre->buttonBox->centerButtons());
        // standardButtons() does not report custom buttons, so the total is checked as well.
        QCOMPARE(sobre->buttonBox->buttons().size(), 1);
    }

    void okEEscFecham_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Esc") << false;
    }
    void okEEscFecham()
    {
        QFETCH(bool, ok);
        // show() returns at once even for a modal dialog; exec() would block here until something
        // closed it.
        sobre->show();
        QVERIFY(QTest::qWaitForWindowExposed(sobre.get()));
        if (ok)
            sobre->buttonBox->button(QDialogButtonBox::Ok)->click();
        else
            QTest::keyClick(sobre.get(), Qt::Key_Escape);
        // Both the click and the key press are delivered synchronously, so the dialog is already
        // hidden. For Esc this check carries the weight: Rejected is 0, which is also the result
        // of a dialog nobody has answered.
        QVERIFY(!sobre->isVisible());
        QCOMPARE(sobre->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
};

// The class is local to this source file, so callers get it as a plain QObject and own it;
// QObject's virtual destructor makes deleting it through that type correct.
std::unique_ptr<QObject> criarTesteSobre()
{
    return std::make_unique<TesteSobre>();
}

#include "test_sobre.moc"
