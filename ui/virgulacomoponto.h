#pragma once

#include <QObject>

// A comma typed in a decimal field is its decimal point: installed on the panel's line edits
// (whose mask takes only its literal ".") and on decimal spin boxes (which read numbers in the
// C locale), it sends the key on as a ".". On a line edit, text pasted with Ctrl+V or the
// field's own "Colar" gets its commas turned into points too.
class VirgulaComoPonto : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
};
