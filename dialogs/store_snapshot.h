// The snapshot a dialog works on: the store's image as it was when the dialog's window opened, as
// one gray plane or as red, green and blue planes, together with the dialog's own result planes
// at its size.
//
// One rule for every dialog: a handler that computes or shows anything first calls
// EnsureCurrent(). While the store holds the image the snapshot came from, the snapshot stays as
// it is, so that results never accumulate; the dialogs' own results put into the store do not
// count as another image. When another image has taken its place meanwhile (a file opened or read
// again, colour converted to gray), the snapshot is taken afresh from it before anything is
// computed or shown; if that image is not of the kind the dialog works on, the user is told what
// the dialog's menu command would say of it, and the handler stops.
//
// Whatever a dialog shows, it says how it was made (operations/execution.h): the invocation that
// makes it again from the snapshot, or the snapshot itself. The snapshot's planes are shared with
// the history that keeps them for the steps made from them; a snapshot taken afresh gets planes
// of its own.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "operations/execution.h"
#include "operations/planes.h"

class QWidget;

namespace quno {

class StoreSnapshot {
 public:
  // kind: the image the dialog works on; wrongKindMessage: what its menu command says of an
  // image of another kind (UTF-8); resultPlanes: the dialog's planes kept at the snapshot's size.
  StoreSnapshot(ImageKind kind, const char* wrongKindMessage,
                std::initializer_list<Plane*> resultPlanes = {});

  // Reads the store's image into the snapshot and clears the result planes to its size. When the
  // memory for them cannot be had, the user is told, the dialog is left without a snapshot (every
  // handler's EnsureCurrent tries again) and false is returned; the store is not touched.
  bool Take(QWidget* messageParent);
  // Whether the store still holds the image the snapshot was taken from.
  bool IsCurrent() const;
  // True when the snapshot is of the store's image, taken afresh if need be; false, after telling
  // the user, when another image of another kind has taken its place or the memory for it cannot
  // be had. A gray picture that a colour dialog showed of its snapshot is still its image.
  bool EnsureCurrent(QWidget* messageParent);

  // After the dialog itself had the store read a file again (to show the file's own samples), the
  // store holds an image the dialog chose: the snapshot stays as it is and counts as current, as
  // long as the sizes agree. False, and the snapshot no longer current, when they do not.
  bool Adopt();

  // Put planes of the snapshot's size into the store, have the view repainted and report how they
  // were made. Nothing is written while the snapshot is not current (false).
  bool ShowGray(const Plane& gray, QWidget* view, ImageOrigin origin) const;
  bool ShowColour(const Plane& red, const Plane& green, const Plane& blue, QWidget* view,
                  ImageOrigin origin) const;
  // The origin of a picture made from the snapshot by invocation, and of the snapshot itself.
  ImageOrigin MadeBy(Invocation invocation) const;
  ImageOrigin Itself() const;
  // The snapshot as an image, shared.
  std::shared_ptr<const ImagePlanes> image() const { return image_; }

  // Gives back the memory of the snapshot and of the result planes when the window goes.
  void Release();

  int xsize() const { return xsize_; }
  int ysize() const { return ysize_; }
  std::size_t samples() const { return PlaneSamples(xsize_, ysize_); }
  const Plane& gray() const { return image_ ? image_->gray : kNoPlane; }
  const Plane& red() const { return image_ ? image_->colour.red : kNoPlane; }
  const Plane& green() const { return image_ ? image_->colour.green : kNoPlane; }
  const Plane& blue() const { return image_ ? image_->colour.blue : kNoPlane; }

 private:
  bool CanShow(const Plane& plane) const;
  bool AllocatePlanes(ImagePlanes& image, std::size_t count);

  static inline const Plane kNoPlane;

  ImageKind kind_;
  const char* wrongKindMessage_;
  std::vector<Plane*> resultPlanes_;
  bool taken_ = false;
  unsigned generation_ = 0;
  int xsize_ = 0;
  int ysize_ = 0;
  std::shared_ptr<ImagePlanes> image_;
};

}  // namespace quno
