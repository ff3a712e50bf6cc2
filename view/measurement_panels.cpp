/*
 * Measures the marks of a followed image view and shows the results: statistics and a histogram
 * for the selection, sample values along the profile line. ViewWatch gathers mark changes and
 * viewport paints into one delayed signal, and each panel answers it with refresh, which reads the
 * shown planes, measures them, stores the result and updates the widgets. When the planes cannot
 * be read, a panel keeps its last result. The profile panel also works backwards: the sample under
 * the mouse in its plot is reported to the view as a pixel to mark. Its samples can leave as CSV
 * text, through the clipboard or a file.
 */
#include "view/measurement_panels.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <functional>

#include "drawing/histogram_plot.h"
#include "drawing/profile_plot.h"
#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/imagestore.h"
#include "view/quno_view.h"

namespace quno {

namespace {

// The histogram dialog's red for a gray image; the channel's own colour for a colour one.
const std::array<QColor, 3> kChannelColours = {QColor(220, 0, 0), QColor(0, 150, 0),
                                               QColor(0, 0, 230)};
const QColor kGrayBars(255, 0, 0);
const QColor kGrayCurve(0, 0, 0);

QString ChannelName(bool colour, int channel) {
  if (!colour) return QStringLiteral("灰度");
  // QStringList::value returns an empty string for an index out of range, where operator[] would
  // not be allowed.
  return QStringList{QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")}.value(channel);
}

// ---- Plots ----------------------------------------------------------------------------------

// The percentage plot of one histogram, as the histogram dialog draws it.
class HistogramPlotView : public QWidget {
 public:
  explicit HistogramPlotView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(280, 170);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  // Copies the counts, so the caller may clear or rebuild its statistics afterwards. A null
  // pointer leaves only the background to be painted.
  void setHistogram(const std::array<int, kHistogramLevels>* hist, QColor bars) {
    hist_ = hist ? *hist : std::array<int, kHistogramLevels>{};
    has_ = hist != nullptr;
    bars_ = bars;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!has_) return;
    std::array<float, kHistogramLevels> percent{};
    float maxPercent = 0;
    HistogramPercent(hist_.data(), percent.data(), &maxPercent);
    DrawHistogramPlot(painter, rect(), percent.data(), maxPercent, bars_);
  }

 private:
  std::array<int, kHistogramLevels> hist_{};
  bool has_ = false;
  QColor bars_;
};

// Draws the panel's profile and reports which sample the mouse is over. It holds a reference to
// the profile, not a copy, so after the panel has replaced the contents an update() is enough to
// show them.
class ProfilePlotView : public QWidget {
 public:
  ProfilePlotView(QWidget* parent, const ProfilePanel::Profile& profile,
                  std::function<void(int)> pointed)
      : QWidget(parent), profile_(profile), pointed_(std::move(pointed)) {
    setMinimumSize(300, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, Qt sends move events only while a button is held, and the pointer would
    // not follow a hovering mouse.
    setMouseTracking(true);
  }
  // Worked out afresh for both painting and mouse moves, so that the index under the mouse agrees
  // with the drawn curve after a resize or a new profile. It hides QWidget::layout(), which this
  // widget does not use.
  ProfilePlotLayout layout() const {
    const QFontMetrics metrics(font());
    return LayoutProfilePlot(rect(), static_cast<int>(profile_.points.size()),
                             {metrics.horizontalAdvance(QLatin1Char('0')), metrics.height()});
  }
  void mark(int index) {
    marked_ = index;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    std::vector<QColor> colours;
    // One colour for each channel, in channel order: three for a colour image, a single one for
    // gray.
    if (profile_.colour)
      colours.assign(kChannelColours.begin(), kChannelColours.end());
    else
      colours = {kGrayCurve};
    PaintProfilePlot(painter, layout(), profile_.channels, colours, marked_);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    pointed_(layout().indexAt(event->position().x()));
  }
  // -1 stands for no sample; it clears the text below the plot and the mark on the image.
  void leaveEvent(QEvent*) override { pointed_(-1); }

 private:
  const ProfilePanel::Profile& profile_;
  std::function<void(int)> pointed_;
  int marked_ = -1;
};

QString Decimal(double value) {
  return QString::number(value, 'f', 3);
}

}  // namespace

// ---- Following a view -----------------------------------------------------------------------

ViewWatch::ViewWatch(QObject* parent) : QObject(parent) {}

void ViewWatch::follow(CQUNOView* view) {
  // The old view is let go first. Otherwise its changes would still arrive here, and following the
  // same view twice would connect it twice.
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  connections_.clear();
  if (view_) view_->viewport()->removeEventFilter(this);
  view_ = view;
  if (view) {
    connections_ << connect(view, &CQUNOView::marksChanged, this, &ViewWatch::schedule);
    // A new picture (an operation's result, a step undone) shows in a paint of the viewport.
    view->viewport()->installEventFilter(this);
  }
  // Also runs for a null view, so that the panels notice that there is nothing left to follow and
  // empty themselves.
  schedule();
}

bool ViewWatch::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Paint) schedule();
  // False lets the event go on to the viewport, which still has to paint itself. The filter runs
  // before that paint, and the delayed signal comes after it.
  return false;
}

// Merges requests: ten mark changes before the event loop turns give one changed(), and so one
// measurement. With this as the timer's context, nothing fires after the watch is destroyed.
void ViewWatch::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the signal, so that a request made by a receiver during changed() starts a
    // new round instead of being dropped.
    scheduled_ = false;
    emit changed();
  });
}

// ---- Selection ------------------------------------------------------------------------------

SelectionPanel::SelectionPanel(QWidget* parent) : QWidget(parent), watch_(new ViewWatch(this)) {
  setObjectName(QStringLiteral("selectionPanel"));
  place_ = new QLabel;
  place_->setObjectName(QStringLiteral("selectionPlace"));
  channel_ = new QComboBox;
  channel_->setObjectName(QStringLiteral("selectionChannel"));
  channel_->addItems(
      {QStringLiteral("红 (R)"), QStringLiteral("绿 (G)"), QStringLiteral("蓝 (B)")});
  plot_ = new HistogramPlotView(this);
  plot_->setObjectName(QStringLiteral("selectionHistogram"));

  table_ = new QWidget;
  auto* table = new QGridLayout(table_);
  table->setContentsMargins(0, 0, 0, 0);
  table->setHorizontalSpacing(14);
  // The names stand in the order of the cases in cellText; a new row has to be added in both
  // places and counted in kRows.
  const QStringList rows = {QStringLiteral("像素数"), QStringLiteral("最小值"),
                            QStringLiteral("最大值"), QStringLiteral("平均值"),
                            QStringLiteral("中值"),   QStringLiteral("标准差")};
  for (int row = 0; row < kRows; ++row) table->addWidget(new QLabel(rows[row]), row + 1, 0);
  cells_.resize(3);
  // Columns for three channels are built once, and display() hides those that a gray image does
  // not need. Cells are addressed as cells_[channel][row], while the grid is shifted by one for
  // the row names and headers.
  for (int channel = 0; channel < 3; ++channel) {
    auto* header = new QLabel;
    header->setAlignment(Qt::AlignRight);
    headers_.push_back(header);
    table->addWidget(header, 0, channel + 1);
    for (int row = 0; row < kRows; ++row) {
      auto* cell = new QLabel;
      cell->setAlignment(Qt::AlignRight);
      cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
      cells_[channel].push_back(cell);
      table->addWidget(cell, row + 1, channel + 1);
    }
  }
  // The empty column after the three channels takes the spare width, which keeps the numbers close
  // to their names.
  table->setColumnStretch(4, 1);

  chooser_ = new QWidget;
  auto* chooser = new QHBoxLayout(chooser_);
  chooser->setContentsMargins(0, 0, 0, 0);
  chooser->addWidget(new QLabel(QStringLiteral("直方图：")));
  chooser->addWidget(channel_);
  chooser->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(place_);
  layout->addWidget(chooser_);
  layout->addWidget(plot_, 1);
  layout->addWidget(table_);
  // Takes up the free height while the plot is hidden, so that the text stays at the top.
  layout->addStretch();

  connect(watch_, &ViewWatch::changed, this, &SelectionPanel::refresh);
  // Connected only after addItems has set the first index and all widgets exist, since display()
  // touches every one of them. Another channel needs no new measurement: the histograms of all
  // channels are kept.
  connect(channel_, &QComboBox::currentIndexChanged, this, [this] { display(); });
  display();
}

void SelectionPanel::follow(CQUNOView* view) {
  watch_->follow(view);
}

int SelectionPanel::plottedChannel() const {
  // A gray image has only channel 0, whatever the box says; the box keeps its choice for the next
  // colour image.
  return colour_ ? channel_->currentIndex() : 0;
}

void SelectionPanel::setPlottedChannel(int channel) {
  // The box's signal brings the plot up to date; setting the index it already has sends none and
  // changes nothing.
  channel_->setCurrentIndex(channel);
}

void SelectionPanel::refresh() {
  CQUNOView* view = watch_->view();
  if (!view || !view->marks().selection()) {
    measured_ = QRect();
    statistics_.clear();
    display();
    return;
  }
  // Only the window whose image is current can be read; another keeps what it showed last.
  const CQUNOView::Planes image = view->ReadShownPlanes();
  // Leaves before anything is cleared, so the numbers, place and colour flag on display still
  // belong together.
  if (image.empty()) return;
  // Clipped to the size of the planes just read, so that no sample beyond them is asked for if the
  // marks reach further.
  const QRect rect = *view->marks().selection() & QRect(QPoint(0, 0), image.size);
  statistics_.clear();
  for (const auto& plane : image.planes)
    statistics_.push_back(MeasureSamples(plane.data(), image.size.width(), image.size.height(),
                                         {rect.x(), rect.y(), rect.width(), rect.height()}));
  measured_ = rect;
  colour_ = image.colour;
  display();
}

QString SelectionPanel::cellText(int row, int channel) const {
  // An index outside the measured channels or the rows gives an empty text, so callers may ask
  // before anything has been measured.
  if (channel < 0 || channel >= static_cast<int>(statistics_.size()) || row < 0 || row >= kRows)
    return QString();
  const SampleStatistics& s = statistics_[channel];
  switch (row) {
    case 0:
      return QString::number(s.count);
    case 1:
      return QString::number(s.minimum);
    case 2:
      return QString::number(s.maximum);
    case 3:
      return Decimal(s.mean);
    case 4:
      return QString::number(s.median);
    default:
      return Decimal(s.standardDeviation);
  }
}

// Fills all widgets from the stored results without reading the image, which is why a change of
// channel can call it at any time.
void SelectionPanel::display() {
  const int channels = static_cast<int>(statistics_.size());
  place_->setText(measured_.isEmpty()
                      ? QStringLiteral("没有选区：用“矩形选择”在图像上拖出一个矩形。")
                      : QStringLiteral("选区 x=%1, y=%2, %3×%4")
                            .arg(measured_.x())
                            .arg(measured_.y())
                            .arg(measured_.width())
                            .arg(measured_.height()));
  // Without a selection only the words that say how to make one; the channel to plot is chosen
  // for a colour image only.
  plot_->setVisible(channels > 0);
  table_->setVisible(channels > 0);
  chooser_->setVisible(colour_ && channels == 3);
  for (int channel = 0; channel < 3; ++channel) {
    // One channel shows one column and three show all. With none measured, the first column stays
    // and holds dashes, though the table around it is hidden.
    const bool shown = channel < std::max(channels, 1);
    headers_[channel]->setText(channel < channels ? ChannelName(colour_, channel) : QString());
    headers_[channel]->setVisible(shown);
    for (int row = 0; row < kRows; ++row) {
      cells_[channel][row]->setText(channel < channels ? cellText(row, channel)
                                                       : QStringLiteral("—"));
      cells_[channel][row]->setVisible(shown);
    }
  }
  const int plotted = plottedChannel();
  // The cast holds because the constructor makes plot_ a HistogramPlotView.
  auto* plot = static_cast<HistogramPlotView*>(plot_);
  if (plotted < channels)
    plot->setHistogram(&statistics_[plotted].histogram,
                       colour_ ? kChannelColours[plotted] : kGrayBars);
  else
    plot->setHistogram(nullptr, kGrayBars);
}

// ---- Profile --------------------------------------------------------------------------------

ProfilePanel::ProfilePanel(QWidget* parent) : QWidget(parent), watch_(new ViewWatch(this)) {
  setObjectName(QStringLiteral("profilePanel"));
  line_ = new QLabel;
  line_->setObjectName(QStringLiteral("profileLine"));
  // The plot refers to profile_ for its whole life, so refresh must assign into that member and
  // not put another object in its place.
  plot_ = new ProfilePlotView(this, profile_, [this](int index) { showPointer(index); });
  plot_->setObjectName(QStringLiteral("profilePlot"));
  pointer_ = new QLabel;
  pointer_->setObjectName(QStringLiteral("profilePointer"));
  copy_ = new QPushButton(QStringLiteral("复制"));
  copy_->setObjectName(QStringLiteral("profileCopy"));
  save_ = new QPushButton(QStringLiteral("保存为 CSV"));
  save_->setObjectName(QStringLiteral("profileSave"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line_);
  layout->addWidget(plot_, 1);
  layout->addWidget(pointer_);
  layout->addLayout(buttons);
  layout->addStretch();

  connect(watch_, &ViewWatch::changed, this, &ProfilePanel::refresh);
  connect(copy_, &QPushButton::clicked, this, [this] { copyToClipboard(); });
  connect(save_, &QPushButton::clicked, this, [this] { saveAsCsv(); });
  refresh();
}

void ProfilePanel::follow(CQUNOView* view) {
  watch_->follow(view);
}

void ProfilePanel::refresh() {
  CQUNOView* view = watch_->view();
  // Built in a local first: the early return below then leaves the profile on display untouched.
  Profile profile;
  if (view && view->marks().line()) {
    const CQUNOView::Planes image = view->ReadShownPlanes();
    if (image.empty()) return;  // not current: keeps what it showed last
    const QLine line = *view->marks().line();
    // The overlay outlines pixels from the same function, so the squares seen on the image at high
    // zoom are the ones sampled here.
    profile.points = LinePixels({line.x1(), line.y1()}, {line.x2(), line.y2()});
    profile.colour = image.colour;
    for (const auto& plane : image.planes)
      profile.channels.push_back(
          SamplesAt(plane.data(), image.size.width(), image.size.height(), profile.points));
  }
  // An empty profile is stored too when there is no view or no line; this is how the panel is
  // cleared.
  profile_ = std::move(profile);
  const bool has = !profile_.points.empty();
  if (has) {
    const PlanePoint& a = profile_.points.front();
    const PlanePoint& b = profile_.points.back();
    line_->setText(QStringLiteral("(%1, %2)-(%3, %4), %5 个像素")
                       .arg(a.x)
                       .arg(a.y)
                       .arg(b.x)
                       .arg(b.y)
                       .arg(profile_.points.size()));
  } else {
    line_->setText(QStringLiteral("没有直线：用“直线剖面”在图像上画一条直线。"));
  }
  copy_->setEnabled(has);
  save_->setEnabled(has);
  plot_->setVisible(has);
  // Keeps the pointed sample if the new line still has it: index 40 on a line of 30 pixels becomes
  // -1. The cast to int matters, as -1 compared with an unsigned size would count as huge.
  showPointer(pointerIndex_ < static_cast<int>(profile_.points.size()) ? pointerIndex_ : -1);
  plot_->update();
}

// The sample under the mouse: its place and value below the plot, and a cross on its pixel in
// the image.
void ProfilePanel::showPointer(int index) {
  // Compared before the index is overwritten. The view is told only of a real change: refresh
  // comes through here after every paint of the viewport, and a call that repaints it each time
  // would keep the two going without end.
  const bool moved = index != pointerIndex_;
  pointerIndex_ = index;
  static_cast<ProfilePlotView*>(plot_)->mark(index);
  pointer_->setText(pointerText());
  if (!moved || !watch_->view()) return;
  // Stays empty for -1 or an index past the end, which tells the view that no pixel is pointed at.
  std::optional<QPoint> pixel;
  if (index >= 0 && index < static_cast<int>(profile_.points.size()))
    pixel = QPoint(profile_.points[index].x, profile_.points[index].y);
  watch_->view()->ShowPointedPixel(pixel);
}

QString ProfilePanel::pointerText() const {
  if (pointerIndex_ < 0 || pointerIndex_ >= static_cast<int>(profile_.points.size()))
    return QString();
  const std::size_t i = static_cast<std::size_t>(pointerIndex_);
  const PlanePoint& p = profile_.points[i];
  QString text = QStringLiteral("序号 %1：x=%2, y=%3  ").arg(pointerIndex_).arg(p.x).arg(p.y);
  // Relies on refresh having stored one channel for gray and three for colour, each with one
  // sample for every point.
  if (!profile_.colour) return text + QStringLiteral("灰度=%1").arg(profile_.channels[0][i]);
  return text + QStringLiteral("R=%1 G=%2 B=%3")
                    .arg(profile_.channels[0][i])
                    .arg(profile_.channels[1][i])
                    .arg(profile_.channels[2][i]);
}

void ProfilePanel::copyToClipboard() const {
  if (profile_.points.empty()) return;
  QApplication::clipboard()->setText(ProfileCsv(profile_));
}

// Returns true only once the file is in place. An empty profile, a cancelled dialog and a failed
// write all give false, and only the failed write shows a message.
bool ProfilePanel::saveAsCsv() {
  if (profile_.points.empty()) return false;
  fw::FileRequest request;
  request.choice = fw::FileChoice::Save;
  request.caption = QStringLiteral("保存直线剖面");
  request.filter = QStringLiteral("CSV 表格 (*.csv);;所有文件 (*)");
  request.defaultSuffix = QStringLiteral("csv");
  const QString image = ImageFileName();
  // Proposes a name beside the image: photo.tif leads to photo_profile.csv in the same folder.
  // Only the last suffix is dropped, so scan.01.bmp gives scan.01_profile.csv.
  request.startPath = image.isEmpty()
                          ? QStringLiteral("profile.csv")
                          : QFileInfo(image).dir().filePath(QFileInfo(image).completeBaseName() +
                                                            QStringLiteral("_profile.csv"));
  const QString path = fw::ChooseFile(this, request);
  if (path.isEmpty()) return false;
  // Written whole or not at all: an existing file is replaced only by the complete table.
  QSaveFile file(path);
  const QByteArray bytes = ProfileCsv(profile_).toUtf8();
  // The order of the tests matters: a short write stops before commit(), and without a commit
  // QSaveFile discards its temporary file and leaves the old one as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    fw::MessageBox(this, QStringLiteral("无法保存文件“%1”：%2").arg(path, file.errorString()));
    return false;
  }
  return true;
}

// Gives one header line and one line for each sample: a gray line starting at (2, 5) with value 17
// begins with 0,2,5,17. The number of channels has to match the colour flag, or the rows would not
// fit the header.
QString ProfileCsv(const ProfilePanel::Profile& profile) {
  QString csv = profile.colour ? QStringLiteral("index,x,y,red,green,blue\n")
                               : QStringLiteral("index,x,y,value\n");
  for (std::size_t i = 0; i < profile.points.size(); ++i) {
    csv += QStringLiteral("%1,%2,%3").arg(i).arg(profile.points[i].x).arg(profile.points[i].y);
    for (const auto& channel : profile.channels) csv += QStringLiteral(",%1").arg(channel[i]);
    csv += QLatin1Char('\n');
  }
  return csv;
}

}  // namespace quno
