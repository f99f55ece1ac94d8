/*
 * Shows the form by itself and runs Qt's event loop until it ends.
 */
#include <QApplication>

#include "pack_form.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  reentrust::test::PackForm form;
  form.show();
  return QApplication::exec();
}
