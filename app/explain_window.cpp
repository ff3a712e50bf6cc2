/*
 * Turns a mouse position over the followed view into text showing how that pixel was computed.
 * Mouse moves reach ExplainPixel through an event filter on the view's viewport; it remembers the
 * pixel, fetches the explainer for the shown step and passes the outcome to display() or, when
 * there is nothing to explain, to say(). The explainer is cached: history changes and newly opened
 * images only mark it stale, and the next request while the panel is visible rebuilds it.
 * Activating another image window moves the filter and the connections to that window's view.
 */
#include "app/explain_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "operations/execution.h"
#include "view/quno_view.h"

namespace quno {

namespace {

// The planes a view read of its shown image, as an image.
ImageView ViewOf(const CQUNOView::Planes& planes) {
  const int xsize = planes.size.width();
  const int ysize = planes.size.height();
  // Must precede the returns below, which index the planes; a gray image uses planes[0] alone.
  if (planes.empty()) return {};
  if (!planes.colour) return ImageView::Gray(planes.planes[0].data(), xsize, ysize);
  return ImageView::Colour(planes.planes[0].data(), planes.planes[1].data(),
                           planes.planes[2].data(), xsize, ysize);
}

// A gray value is read from channels[0] only; a colour one from channels 0 to 2 as R, G and B.
QString ValueText(const ShownValue& value) {
  if (!value.colour) return QStringLiteral("结果：%1").arg(value.channels[0]);
  return QStringLiteral("结果：R %1，G %2，B %3")
      .arg(value.channels[0])
      .arg(value.channels[1])
      .arg(value.channels[2]);
}

}  // namespace

ExplainWindow::ExplainWindow(QMdiArea* area, QWidget* parent)
    : QDockWidget(QStringLiteral("像素计算"), parent) {
  setObjectName(QStringLiteral("explainWindow"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  heading_ = new QLabel(body);
  heading_->setObjectName(QStringLiteral("explainHeading"));
  heading_->setWordWrap(true);
  heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  grid_ = new QTableWidget(3, 3, body);
  grid_->setObjectName(QStringLiteral("explainNeighbourhood"));
  grid_->setAccessibleName(QStringLiteral("3×3 邻域"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setFocusPolicy(Qt::NoFocus);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  const int cell = grid_->fontMetrics().horizontalAdvance(QStringLiteral("2550")) + 8;
  for (int k = 0; k < 3; ++k) {
    grid_->setColumnWidth(k, cell);
    grid_->setRowHeight(k, grid_->fontMetrics().height() + 8);
  }
  // Exactly three cells plus the frame on both sides: with cells 40 wide and a frame of 1, 3 * 40
  // + 2 * 1 = 122.
  grid_->setFixedSize(3 * cell + 2 * grid_->frameWidth(),
                      3 * (grid_->fontMetrics().height() + 8) + 2 * grid_->frameWidth());
  grid_->hide();
  steps_ = new QPlainTextEdit(body);
  steps_->setObjectName(QStringLiteral("explainSteps"));
  steps_->setAccessibleName(QStringLiteral("计算步骤"));
  steps_->setReadOnly(true);
  // One step a line: a sum broken before its result reads as two steps; a narrow panel scrolls.
  steps_->setLineWrapMode(QPlainTextEdit::NoWrap);
  value_ = new QLabel(body);
  value_->setObjectName(QStringLiteral("explainValue"));
  value_->setFont(bold);
  value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(heading_);
  layout->addWidget(grid_);
  layout->addWidget(steps_, 1);
  layout->addWidget(value_);
  body->setMinimumWidth(body->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);
  setWidget(body);
  // Needs all four child widgets to exist, since say() writes to each of them.
  say(QStringLiteral("像素计算"),
      QStringLiteral("把鼠标移到图像上：这里显示该像素是怎样算出来的。"));
  connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    // A null window means that no window is active now, so the last view stays followed. A window
    // holding some other widget gives a null view, which ends the following.
    if (window) follow(qobject_cast<CQUNOView*>(window->widget()));
  });
  // Out of sight it computes nothing; shown again, it explains the pixel last pointed at anew.
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible && pixel_) ExplainPixel(*pixel_);
  });
}

void ExplainWindow::follow(CQUNOView* view) {
  // Reactivating the same window keeps its pixel and its cached explainer.
  if (view == view_) return;
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  connections_.clear();
  if (view_) view_->viewport()->removeEventFilter(this);
  view_ = view;
  // The old pixel belongs to the previous view's picture; clearing it first keeps pictureChanged()
  // from explaining it in the new one.
  pixel_.reset();
  pictureChanged();
  if (!view) return;
  view->viewport()->installEventFilter(this);
  // The index moves on a new step, on undo and on redo, so each of them makes the explainer stale.
  connections_ << connect(&view->history().stack(), &QUndoStack::indexChanged, this,
                          &ExplainWindow::pictureChanged)
               << connect(view, &CQUNOView::imageOpened, this, &ExplainWindow::pictureChanged);
}

void ExplainWindow::pictureChanged() {
  explainer_.reset();
  stale_ = true;
  // While hidden, or before a pixel is pointed at, only the stale mark is left and no work is
  // done.
  if (pixel_ && isVisible()) ExplainPixel(*pixel_);
}

bool ExplainWindow::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseMove && view_ && isVisible())
    ExplainPixel(view_->ImagePointAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
  // False lets the viewport handle the event as usual; the panel only listens.
  return false;
}

const PixelExplainer* ExplainWindow::explainer(QString* why) {
  // A null explainer is cached too, together with its reason, so mouse moves over a picture that
  // can't be explained don't repeat the attempt.
  if (!stale_) {
    *why = why_;
    return explainer_.get();
  }
  stale_ = false;
  explainer_.reset();
  stepName_.clear();
  const std::optional<StepRecord> step = view_ ? view_->ShownStep() : std::nullopt;
  if (!step) {
    why_ = QStringLiteral("这幅图像是打开的文件本身，还没有运算：像素就是文件里的值。");
  } else if (!step->origin.invocation) {
    stepName_ = step->name;
    why_ = QStringLiteral("“%1”显示的是原来的图像，没有运算。").arg(step->name);
  } else {
    stepName_ = step->name;
    const ImageOrigin& origin = step->origin;
    InvocationFiles files;
    for (const auto& [name, planes] : origin.files)
      if (planes) files[name] = planes->view();
    const CQUNOView::Planes shown = view_->ReadShownPlanes();
    OperationResult remade;
    ImageView result = ViewOf(shown);
    // When the view yields no planes, the recorded operation is run again to obtain its result.
    if (shown.empty()) {
      remade = RunOrigin(origin);
      result = remade.image.view();
    }
    // Without an input image explainer_ stays null, and why_ gets the same message as when
    // ExplainInvocation() returns null.
    if (origin.input)
      explainer_ = ExplainInvocation(*origin.invocation, origin.input->view(), files, result);
    why_ =
        explainer_ ? QString() : QStringLiteral("“%1”的结果不是逐像素算出的图像。").arg(step->name);
  }
  *why = why_;
  return explainer_.get();
}

void ExplainWindow::ExplainPixel(QPoint pixel) {
  // Stored before anything can fail, so a later change of picture can still explain this pixel.
  pixel_ = pixel;
  QString why;
  const PixelExplainer* explaining = explainer(&why);
  if (!explaining) {
    say(QStringLiteral("像素 (%1, %2)").arg(pixel.x()).arg(pixel.y()), why);
    return;
  }
  const std::optional<Explanation> explanation = explaining->Explain(pixel.x(), pixel.y());
  if (!explanation) {
    say(QStringLiteral("像素 (%1, %2)").arg(pixel.x()).arg(pixel.y()),
        QStringLiteral("不在图像内。"));
    return;
  }
  display(*explanation);
}

void ExplainWindow::display(const Explanation& e) {
  // The step's name is the button's or the command's, which the operation's title may repeat.
  const QString operation = QString::fromStdString(e.operation);
  // With the step "Blur", an operation "Blur 3x3" stands alone, while "Mean filter" becomes
  // "Blur：Mean filter".
  const QString title = operation.startsWith(stepName_) || stepName_.isEmpty()
                            ? operation
                            : QStringLiteral("%1：%2").arg(stepName_, operation);
  heading_->setText(QStringLiteral("%1，像素 (%2, %3)").arg(title).arg(e.x).arg(e.y));
  grid_->setVisible(e.grid.has_value());
  if (e.grid) {
    for (int k = 0; k < 9; ++k) {
      auto* item = new QTableWidgetItem(QString::number(e.grid->samples[k]));
      item->setTextAlignment(Qt::AlignCenter);
      // Samples run row by row: k = 4 is the centre, row 1 and column 1, and k = 5 lands in row 1,
      // column 2.
      if (k == 4) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      // The table takes ownership of the item and deletes the one it replaces.
      grid_->setItem(k / 3, k % 3, item);
    }
  }
  steps_->setPlainText(QString::fromStdString(e.Text()));
  value_->setText(ValueText(e.value));
}

// Hides the grid and clears the value so that no numbers of an earlier pixel remain beside the
// message.
void ExplainWindow::say(const QString& heading, const QString& text) {
  heading_->setText(heading);
  grid_->hide();
  steps_->setPlainText(text);
  value_->clear();
}

// This and the two getters below read the widgets themselves, so they return whatever display() or
// say() wrote last.
QString ExplainWindow::heading() const {
  return heading_->text();
}

QString ExplainWindow::steps() const {
  return steps_->toPlainText();
}

QString ExplainWindow::value() const {
  return value_->text();
}

}  // namespace quno
