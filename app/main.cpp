#include <QApplication>
#include <QIcon>

#include "app/quno_app.h"
#include "app/settings.h"
#include "res/app_icon.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QString::fromUtf8(quno::kProfileOrganisation));
  QApplication::setApplicationName(QString::fromUtf8(quno::kProfileApplication));
  QApplication::setApplicationDisplayName(QStringLiteral("QUNO"));
  QApplication::setWindowIcon(quno::res::AppIcon());
  quno::CQUNOApp app;
  if (!app.InitInstance(QApplication::arguments())) return 1;
  return QApplication::exec();
}
