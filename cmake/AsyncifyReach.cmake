# Asyncify lets a modal window's event loop suspend the program and resume it
# where it stopped, but it has to instrument every function that may be on
# the stack at that moment: by default every function that calls anything it
# cannot see through, which is most of Qt and the game, and each of them
# grows by the code that saves and restores its state. The functions named
# here never are on the stack when a nested loop waits: they allocate,
# compute, decode, shape text, paint pixels or hand them to WebGL, and call
# no handler of the game and no event loop. Names as in the program's names
# section; '.' stands for a space, '*' for anything.
set(KRELVINA_ASYNCIFY_REMOVE
    # Memory.
    operator.new* dlmalloc dlfree dlrealloc
    # Fonts and text shaping: FreeType, HarfBuzz and Qt's font engines.
    hb_* OT::* AAT::* CFF::* FT_* ft_* tt_* cff_* ps_* af_* sfnt_* psh_* t1_* t42_* pfr_*
    QFontEngine* QFreetypeFace::* QTextEngine::*
    # Pictures: decoding, the raster paint engine and its blending.
    png_* z_* deflate* QImage* QPngHandler* QBmpHandler*
    QRasterPaintEngine* QRasterizer* QRasterBuffer* QSpanData::* QPaintEngineEx::* QPainter::*
    QPainterPrivate::* QPainterPath* QStroker* QDashStroker* QOutlineMapper::* QRegion::*
    QTransform::* qt_blend* qt_fetch* qt_memfill* qt_ft_* comp_func_*
    # Drawing the windows through WebGL.
    QRhi* QOpenGL*
    # Values, containers and their conversions; the type system.
    QString::* QByteArray::* QLocale* QDateTime* QCbor* QJson* QUrl* QMime* QRegularExpression*
    pcre2_* QMetaType::* QMetaEnum* QtMetaContainerPrivate::* QHash*
    QArrayDataPointer* QSharedDataPointer* QVariant::* QObjectData::dynamicMetaObject*
    QMetaObject::cast* QMetaObjectPrivate::decodeMethodSignature* QtPrivate::QMetaTypeForType*
    QtPrivate::QDebugStreamOperatorForType* QtPrivate::QDataStreamOperatorForType*
    QtPrivate::QEqualityOperatorForType* QtPrivate::QLessThanOperatorForType*
    QFont::* QFontPrivate::* QFontMetrics* QFontDatabase* QBrush::* QPen::* QPalette::* QColor::*
    QRgbaFloat* QIcon* QPixmap* QCss*
    # Timers started and stopped, and properties' bindings, which only Qt's
    # own widgets use.
    QBasicTimer::* QObject::killTimer* QObject::startTimer* QBindingStorage::*
    QUntypedPropertyBinding* QtPrivate::QPropertyBindingData::*
    # Streams and messages: Qt's own message handler only writes to the console.
    QDataStream::* QTextStream::* QDebug* QMessageLogger::* QLoggingCategory::* qt_QMetaEnum_*
    std::__2::basic_string* std::__2::basic_ostream* std::__2::basic_istream*
    std::__2::basic_streambuf* std::__2::istreambuf_iterator* std::__2::locale* std::__2::ctype*
    std::__2::codecvt* std::__2::numpunct* std::__2::num_get* std::__2::num_put* std::__2::time_get*
    std::__2::__time_get* std::__2::__fs::*
    # Static objects' destructors, run as the program ends.
    __cxx_global_array_dtor*)
# One name a line in a file named by its contents, so that a changed list
# changes the link's command and the programs are linked again.
list(JOIN KRELVINA_ASYNCIFY_REMOVE "\n" KRELVINA_ASYNCIFY_REMOVE)
string(MD5 Digest "${KRELVINA_ASYNCIFY_REMOVE}")
set(KRELVINA_ASYNCIFY_REMOVE_FILE ${PROJECT_BINARY_DIR}/asyncify-remove-${Digest}.txt)
file(WRITE ${KRELVINA_ASYNCIFY_REMOVE_FILE} "${KRELVINA_ASYNCIFY_REMOVE}")
add_link_options("-sASYNCIFY_REMOVE=@${KRELVINA_ASYNCIFY_REMOVE_FILE}")
