// The application: start-up, the image windows, the About box and the recent files.
#pragma once

#include <QStringList>
#include <memory>

#include "framework/command_map.h"

namespace quno {

class CMainFrame;
class CQUNOView;

class CQUNOApp : public fw::CommandTarget {
 public:
  CQUNOApp();
  ~CQUNOApp() override;

  // Creates the main frame, processes the command line (image files to open) and shows the frame
  // maximised. False if the frame could not be created.
  bool InitInstance(const QStringList& arguments, bool show = true);

  const fw::CommandMap& commands() const override { return commands_; }
  CMainFrame* mainFrame() const { return frame_.get(); }

  // A new image window with its document and view, showing the start banner.
  CQUNOView* OnFileNew();
  // Opens an image file in a window of its own: the start window while it shows its banner, else
  // a new one, made only when the file can be read. No other window's image or history changes
  // (dropped files, recent files).
  bool OpenInOwnWindow(const QString& path);
  const QStringList& recentFiles() const { return recentFiles_; }

 private:
  void OnFileOpen();
  void OnRecentFile(int index);
  void OnAppAbout();
  void OnPrintSetup();
  void AddToRecentFiles(const QString& path);
  void RemoveFromRecentFiles(const QString& path);

  fw::CommandMap commands_;
  std::unique_ptr<CMainFrame> frame_;
  QStringList recentFiles_;
  int untitledCount_ = 0;
};

}  // namespace quno
