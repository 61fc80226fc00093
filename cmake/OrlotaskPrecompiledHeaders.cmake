# Precompiled Qt and GoogleTest headers (ORLOTASK_PCH). Parsing Qt's headers is most of the
# front end's work for a file of the Qt layers or of their tests, so each kind of target shares
# one precompiled header: the Qt module it uses (Core, Gui or Widgets), with or without
# GoogleTest, for a library or an executable (they are compiled as position-independent code of
# different kinds, which a precompiled header must match). A small target per kind builds it and
# every target of that kind reuses it (REUSE_FROM).
#
# A precompiled header hides a missing #include of a Qt header; the release tree of CI is built
# without them, so such a file still fails there.
option(ORLOTASK_PCH "Precompile the Qt and GoogleTest headers the Qt libraries and the tests use" OFF)

set(ORLOTASK_PCH_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointer> <QSettings> <QString> <QStringList> <QTimer> <QUrl> <QVariant>)
set(ORLOTASK_PCH_GUI
  <QClipboard> <QColor> <QFont> <QGuiApplication> <QIcon> <QKeyEvent> <QMimeData> <QMouseEvent>
  <QPainter> <QTextBlock> <QTextCursor> <QTextDocument> <QTextList>)
set(ORLOTASK_PCH_WIDGETS
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QDockWidget>
  <QFormLayout> <QGridLayout> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QListWidget>
  <QMainWindow> <QMenu> <QMessageBox> <QPushButton> <QRadioButton> <QSpinBox> <QStyle>
  <QTabWidget> <QTextEdit> <QToolBar> <QToolButton> <QTreeView> <QVBoxLayout> <QWidget>)
set(ORLOTASK_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# The imported targets the headers come from, found here so that the holders below (made in
# the top folder) see them.
if(ORLOTASK_PCH)
  find_package(Qt6 QUIET COMPONENTS Core Gui Widgets)
  if(ORLOTASK_BUILD_TESTS)
    find_package(GTest QUIET)
  endif()
endif()

# Sets <out> to every target (and imported target) whose headers <target> sees: what it links,
# and what those link publicly.
function(orlotask_link_closure out target)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
    endif()
    set(links "")
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:...> (what a static library links privately) gives no headers.
      if(NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Sets <out> to every target defined in <dir> and the folders below it.
function(orlotask_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    orlotask_targets_below(below ${child})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The target that builds the precompiled header of one kind; made the first time it is asked for.
function(orlotask_pch_holder out qt gtest kind)
  set(holder orlotask_pch_${qt}${gtest}_${kind})
  if(NOT TARGET ${holder})
    set(source ${CMAKE_BINARY_DIR}/pch/${holder}.cpp)
    set(libs "")
    set(headers "")
    if(qt STREQUAL "core" OR qt STREQUAL "gui" OR qt STREQUAL "widgets")
      list(APPEND libs Qt6::Core)
      list(APPEND headers ${ORLOTASK_PCH_CORE})
    endif()
    if(qt STREQUAL "gui" OR qt STREQUAL "widgets")
      list(APPEND libs Qt6::Gui)
      list(APPEND headers ${ORLOTASK_PCH_GUI})
    endif()
    if(qt STREQUAL "widgets")
      list(APPEND libs Qt6::Widgets)
      list(APPEND headers ${ORLOTASK_PCH_WIDGETS})
    endif()
    if(gtest)
      list(APPEND libs GTest::gtest GTest::gmock)
      list(APPEND headers ${ORLOTASK_PCH_GTEST})
    endif()
    if(kind STREQUAL "exe")
      file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
      add_executable(${holder} EXCLUDE_FROM_ALL ${source})
    else()
      file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header of ${holder}.\n")
      add_library(${holder} STATIC EXCLUDE_FROM_ALL ${source})
    endif()
    target_link_libraries(${holder} PRIVATE ${libs})
    target_precompile_headers(${holder} PRIVATE ${headers})
    orlotask_warnings(${holder})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_COMPILER_LAUNCHER)
      # Without its build time in it, so that ccache can hand out a cached one.
      target_compile_options(${holder} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
  set(${out} ${holder} PARENT_SCOPE)
endfunction()

# Gives every library and executable of the project that uses Qt or GoogleTest the shared
# precompiled header of its kind. Called once at the end of the top-level CMakeLists.txt.
function(orlotask_precompile_headers)
  if(NOT ORLOTASK_PCH)
    return()
  endif()
  orlotask_targets_below(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(kind exe)
    elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      set(kind lib)
    else()
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(own OR reused)
      continue()
    endif()
    orlotask_link_closure(closure ${target})
    if(Qt6::Widgets IN_LIST closure)
      set(qt widgets)
    elseif(Qt6::Gui IN_LIST closure)
      set(qt gui)
    elseif(Qt6::Core IN_LIST closure)
      set(qt core)
    else()
      set(qt "")
    endif()
    set(gtest "")
    if(GTest::gtest IN_LIST closure OR GTest::gmock IN_LIST closure)
      set(gtest _gtest)
    endif()
    if(NOT qt AND NOT gtest)
      continue()
    endif()
    orlotask_pch_holder(holder "${qt}" "${gtest}" ${kind})
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endforeach()
endfunction()
