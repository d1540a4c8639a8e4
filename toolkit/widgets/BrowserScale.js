// Runs inside the program's module. Qt's browser platform draws at the
// page's device pixel ratio; at a fractional one (1.25, 1.5) a picture's
// pixel would cover a fraction of device pixels and show soft. To draw at a
// whole scale instead, Qt is shown that scale as the page's ratio, and the
// canvas it draws on is laid out larger than the page by the true ratio over
// the scale, then shrunk back by a transform: one canvas pixel is then one
// device pixel, and a pointer's offset on the canvas, which the browser
// gives in the canvas's own layout, is in Qt's units already. A zoom
// changes the page's size as well as its ratio: the canvas follows the new
// ratio, and Qt keeps the scale it started at, as it takes its scale as it
// starts.
var KrelvinaScale = {
  // The page's own ratio, read past the one Qt is shown.
  trueRatio: null,

  ratio() {
    return KrelvinaScale.trueRatio ? KrelvinaScale.trueRatio.call(window) : window.devicePixelRatio;
  },

  // The element Qt draws into, as the page handed it to the module.
  container() {
    const elements = Module['qtContainerElements'];
    return elements && elements.length === 1 ? elements[0] : null;
  },

  // The container's size in device pixels, written to two ints.
  deviceSize(width, height) {
    const container = KrelvinaScale.container();
    const box = container ? container.getBoundingClientRect() : {width: 0, height: 0};
    HEAP32[width >> 2] = Math.floor(box.width * KrelvinaScale.ratio());
    HEAP32[height >> 2] = Math.floor(box.height * KrelvinaScale.ratio());
  },

  // Gives Qt a canvas of its own inside the container, drawn at the whole
  // scale; before Qt starts, as Qt reads the ratio and the canvas's size as
  // it starts.
  use(scale) {
    const container = KrelvinaScale.container();
    if (!container) {
      return;
    }
    const canvas = container.ownerDocument.createElement('canvas');
    // Qt finds its canvas by its id.
    canvas.id = 'krelvina-screen';
    canvas.style.position = 'absolute';
    canvas.style.left = '0';
    canvas.style.top = '0';
    canvas.style.transformOrigin = '0 0';
    container.appendChild(canvas);

    const pageRatio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
    KrelvinaScale.trueRatio = pageRatio.get;
    Object.defineProperty(window, 'devicePixelRatio', {configurable: true, enumerable: true,
                                                       get: () => scale});

    // Qt takes the canvas's size from its bounding rectangle, which the
    // transform shrinks: it is told the size the canvas is laid out at.
    const bounds = canvas.getBoundingClientRect.bind(canvas);
    canvas.getBoundingClientRect = () => {
      const box = bounds();
      return new DOMRect(box.left, box.top, canvas.offsetWidth, canvas.offsetHeight);
    };

    // Whole device pixels across and down, so that the canvas's pixels
    // meet the device's exactly; again whenever the page's size changes,
    // before Qt, whose handler comes later, reads the size.
    const fit = () => {
      const box = container.getBoundingClientRect();
      const ratio = KrelvinaScale.ratio();
      canvas.style.width = Math.floor(box.width * ratio / scale) + 'px';
      canvas.style.height = Math.floor(box.height * ratio / scale) + 'px';
      canvas.style.transform = 'scale(' + scale / ratio + ')';
    };
    fit();
    window.addEventListener('resize', fit);
    Module['qtContainerElements'] = [canvas];
  },
};
