// The panels that measure what an image window marks: the selection's histogram and statistics,
// and the samples along the profile line. Each follows one window (the frame gives it the active
// one) and is brought up to date, once per turn of the event loop, whenever the marks or the
// window's picture change: live while a mark is dragged, and after every operation or step.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

#include "imaging/measurement.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quno {

class CQUNOView;

// Follows a view's marks and picture; tells when the panel should be brought up to date.
class ViewWatch : public QObject {
  Q_OBJECT
 public:
  explicit ViewWatch(QObject* parent);
  void follow(CQUNOView* view);
  CQUNOView* view() const { return view_; }

 signals:
  // The view's marks or picture changed (or another view is followed), once per turn.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void schedule();

  QPointer<CQUNOView> view_;
  QList<QMetaObject::Connection> connections_;
  bool scheduled_ = false;
};

class SelectionPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SelectionPanel(QWidget* parent = nullptr);
  void follow(CQUNOView* view);
  // Measures the followed view's selection now.
  void refresh();

  // The selection measured, and its statistics per channel (gray; or red, green, blue); empty
  // without a selection.
  const QRect& measured() const { return measured_; }
  const std::vector<SampleStatistics>& statistics() const { return statistics_; }
  // The channel whose histogram is plotted.
  int plottedChannel() const;
  void setPlottedChannel(int channel);
  // The text of a cell of the table: rows 像素数, 最小值, 最大值, 平均值, 中值, 标准差; a column
  // per channel.
  QString cellText(int row, int channel) const;
  static constexpr int kRows = 6;

 private:
  void display();

  ViewWatch* watch_;
  QLabel* place_;
  QWidget* chooser_;
  QComboBox* channel_;
  QWidget* plot_;
  QWidget* table_;
  std::vector<std::vector<QLabel*>> cells_;  // [channel][row]
  std::vector<QLabel*> headers_;
  QRect measured_;
  std::vector<SampleStatistics> statistics_;
  bool colour_ = false;
};

class ProfilePanel : public QWidget {
  Q_OBJECT
 public:
  // The samples on the line's pixels, from its start to its end.
  struct Profile {
    std::vector<PlanePoint> points;
    bool colour = false;
    std::vector<std::vector<unsigned char>> channels;  // gray; or red, green, blue
  };

  explicit ProfilePanel(QWidget* parent = nullptr);
  void follow(CQUNOView* view);
  void refresh();

  const Profile& profile() const { return profile_; }
  // What the sample under the mouse is: "序号 12：x=34, y=56  灰度=78"; empty off the plot.
  QString pointerText() const;
  QWidget* plot() const { return plot_; }

  // "复制": the profile as CSV text on the clipboard. "保存为 CSV": the same into a file the user
  // names; false when cancelled or not written (the user is told).
  void copyToClipboard() const;
  bool saveAsCsv();

 private:
  void showPointer(int index);

  ViewWatch* watch_;
  QLabel* line_;
  QWidget* plot_;
  QLabel* pointer_;
  QPushButton* copy_;
  QPushButton* save_;
  Profile profile_;
  int pointerIndex_ = -1;
};

// A profile as CSV: a header (index,x,y,value; or index,x,y,red,green,blue), then one row per
// sample, lines ending in "\n".
QString ProfileCsv(const ProfilePanel::Profile& profile);

}  // namespace quno
