#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/quno_app.h"
#include "app/settings.h"
#include "quno_version.h"
#include "res/app_icon.h"

namespace {

// Qt's own dialogs and buttons (file chooser, print dialogs, "确定") speak Chinese too.
void InstallChineseTranslations(QApplication& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Answered before any window system is needed.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quno %s\n", QUNO_VERSION);
    return 0;
  }
  QApplication application(argc, argv);
  // QApplication takes the user's locale for the C library too; numbers written and read with
  // the C functions (edits, reports) keep the decimal point whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setOrganizationName(QString::fromUtf8(quno::kProfileOrganisation));
  QApplication::setApplicationName(QString::fromUtf8(quno::kProfileApplication));
  QApplication::setWindowIcon(quno::res::AppIcon());
  InstallChineseTranslations(application);
  quno::CQUNOApp app;
  if (!app.InitInstance(QApplication::arguments())) return 1;
  return QApplication::exec();
}
