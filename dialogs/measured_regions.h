// What the two shape dialogs work on: the binary image read from the store when the window opened
// (the input), its regions labeled and measured, and the display plane that shows the measurement
// image and then what the dialog makes of it. The store's image is followed as every dialog
// follows it: when another image has taken its place, the input is that image and nothing is
// measured, as in a window opened on it.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/store_snapshot.h"
#include "operations/regions.h"

class QWidget;

namespace quno {

class MeasuredRegions {
 public:
  MeasuredRegions();

  // The window opened: the input is the store's image and no region is measured.
  void Take(QWidget* window);

  enum class Follow {
    Stop,        // the store's image cannot be worked on; the user has been told
    Same,        // the input and the regions are still those of the store's image
    StartedOver  // another image was taken as the input; nothing is measured
  };
  Follow EnsureCurrent(QWidget* window);

  // Clears the input's two-pixel frame, labels the input and, when it holds regions, measures
  // them into the display plane and shows that. Returns the number of regions measured: 0 when
  // there is none, or when there are more than the labels can number (after telling the user).
  int Measure(QWidget* window, QWidget* view);

  // How a picture made from the binary image the dialog opened on was made, and how the input is
  // made from it: itself, or with its frame cleared once it was measured.
  ImageOrigin MadeBy(Invocation invocation) const {
    return snapshot_.MadeBy(std::move(invocation));
  }
  ImageOrigin InputOrigin() const;

  // After the dialog had the store read the image file again, so that the input stays the one
  // the regions belong to. False when the file's image no longer has the input's size.
  bool AdoptReload() { return snapshot_.Adopt(); }

  bool Show(const Plane& plane, QWidget* view, ImageOrigin origin) const {
    return snapshot_.ShowGray(plane, view, std::move(origin));
  }
  void Release();

  int count() const { return regions_.count; }
  // The regions measured, by the recipe of operations/regions.h; their measurement plane is the
  // display plane.
  const RegionMeasurement& regions() const { return regions_; }
  const Plane& input() const { return input_; }
  Plane& display() { return regions_.measured; }
  int xsize() const { return snapshot_.xsize(); }
  int ysize() const { return snapshot_.ysize(); }

 private:
  void StartFromSnapshot();
  void Forget();

  Plane input_;
  RegionMeasurement regions_;
  StoreSnapshot snapshot_;
};

// A report formatted by the C library with the C locale's decimal point, whatever locale the
// application runs in, as a message box shows it.
QString ReportText(const std::function<std::string()>& format);

}  // namespace quno
