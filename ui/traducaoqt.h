#pragma once

class QCoreApplication;

// Installs Qt's own Brazilian Portuguese texts (qtbase_pt_BR.qm from Qt's translations folder:
// file dialogs, standard buttons, the colour dialog, context menus) in `app`, which owns the
// translator. The application's default locale is left as it is. False, and nothing installed,
// when the translation is not there; the program then runs with Qt's English texts.
bool instalarTraducaoQt(QCoreApplication& app);
