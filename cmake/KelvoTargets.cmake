# Options shared by every KelvoGit target: warnings, sanitizers and the precompiled Qt headers.

add_library(kelvo_options INTERFACE)
target_compile_options(kelvo_options INTERFACE -Wall -Wextra)
if(KELVO_WARNINGS_AS_ERRORS)
    target_compile_options(kelvo_options INTERFACE -Werror)
endif()
if(KELVO_SANITIZE)
    target_compile_options(kelvo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(kelvo_options INTERFACE -fsanitize=address,undefined)
endif()

# Precompiles the Qt and standard headers that nearly every file includes; the code base is large and
# CI builds it from scratch on two cores.
function(kelvo_precompile_headers target)
    target_precompile_headers(${target} PRIVATE
        <QByteArray> <QDateTime> <QHash> <QList> <QMap> <QObject> <QSet> <QString> <QStringList> <QUuid>
        <QtConcurrent/QtConcurrent>
        <algorithm> <functional> <memory> <optional> <utility> <vector>)
endfunction()

# Sources of a layer are every .h/.cpp below its folders, so adding a file needs no CMake edit.
function(kelvo_glob_sources out_var)
    set(files)
    foreach(folder IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
        list(APPEND files ${found})
    endforeach()
    set(${out_var} ${files} PARENT_SCOPE)
endfunction()
