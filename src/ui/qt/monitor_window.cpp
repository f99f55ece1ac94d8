#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "ui/qt/convert.h"
#include "ui/rules/monitor_grid.h"
#include "ui/rules/views.h"

namespace reentrust {
namespace {

// Reads the grid as it is painted, so that a burst of messages costs one repaint. Row 0 is the view's header.
class GridModel final : public QAbstractTableModel {
 public:
  explicit GridModel(const MonitorGrid& grid) : grid_(grid) {}

  int rowCount(const QModelIndex&) const override { return MonitorGrid::kRows - 1; }
  int columnCount(const QModelIndex&) const override { return MonitorGrid::kColumns; }

  QVariant headerData(int column, Qt::Orientation, int role) const override {
    return role == Qt::DisplayRole ? ToQt(grid_.Cell(column, 0)) : QVariant();
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::BackgroundRole && index.column() == 0) return QPalette().button();
    return role == Qt::DisplayRole ? ToQt(grid_.Cell(index.column(), index.row() + 1)) : QVariant();
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

 private:
  const MonitorGrid& grid_;
};

class TfrmReentrustMonitor final : public MonitorWindow {
 public:
  TfrmReentrustMonitor() {
    QFont font = table_.font();
    font.setPixelSize(MonitorGrid::kFontHeight);
    table_.setFont(font);
    table_.setWindowTitle(ToQt(MonitorGrid::kFirstCaption));
    table_.setGeometry(ToQt(MonitorGrid::kWindow));
    table_.setModel(&model_);
    table_.setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_.verticalHeader()->hide();
    table_.verticalHeader()->setDefaultSectionSize(24);
    table_.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_.horizontalHeader()->setSectionsClickable(false);
    table_.horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < MonitorGrid::kColumns; ++column) {
      table_.setColumnWidth(column, MonitorGrid::kColumnWidths[column]);
    }
  }

  WindowHandle Handle() const override { return grid_.Handle(); }
  void SetCaption(std::string_view caption) override { table_.setWindowTitle(ToQt(caption)); }
  void Show() override { table_.show(); }
  bool IsVisible() const override { return table_.isVisible(); }
  std::string Cell(int column, int row) const override { return grid_.Cell(column, row); }

 private:
  MonitorGrid grid_{[this] { table_.viewport()->update(); }};
  GridModel model_{grid_};
  QTableView table_;
};

}  // namespace

std::unique_ptr<MonitorWindow> MakeMonitorWindow() { return std::make_unique<TfrmReentrustMonitor>(); }

}  // namespace reentrust
