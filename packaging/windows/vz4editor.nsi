; The Windows installer: the editor and vz4cli with the DLLs they need, a
; Start-menu entry, an uninstaller, and the .vz and .vzp user files opening
; in the editor with its icon. scripts/windows runs makensis with
;   -DVERSION=<version> -DSOURCE=<the portable folder> -DICON=<vz4editor.ico>
;   -DFILELIST=<Delete and RMDir lines for its files> -DOUTFILE=<installer>
; A 64-bit installer, as the editor is: it runs where the editor runs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"

!define APP_NAME "タルメリア4エディタ"
!define APP_KEY "Vz4Editor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_KEY}"
!define PLAIN_CLASS "Vz4Editor.UserFile"
!define PK_CLASS "Vz4Editor.PkUserFile"

Name "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP_KEY}"
InstallDirRegKey HKLM "Software\${APP_KEY}" "InstallDir"
BrandingText "${APP_NAME} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; Explorer shows a file type with the editor's icon and opens it in the editor.
!macro FileType EXT CLASS DESCRIPTION
    WriteRegStr HKLM "Software\Classes\${EXT}" "" "${CLASS}"
    WriteRegStr HKLM "Software\Classes\${CLASS}" "" "${DESCRIPTION}"
    WriteRegStr HKLM "Software\Classes\${CLASS}\DefaultIcon" "" '"$INSTDIR\vz4editor.exe",0'
    WriteRegStr HKLM "Software\Classes\${CLASS}\shell\open\command" "" '"$INSTDIR\vz4editor.exe" "%1"'
!macroend

; An extension is given back only while it still names this editor's type.
!macro RemoveFileType EXT CLASS
    ReadRegStr $0 HKLM "Software\Classes\${EXT}" ""
    StrCmp $0 "${CLASS}" 0 +2
        DeleteRegKey HKLM "Software\Classes\${EXT}"
    DeleteRegKey HKLM "Software\Classes\${CLASS}"
!macroend

Section "Install"
    ; The Start-menu entry for every user, as the file types are.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "Software\${APP_KEY}" "InstallDir" "$INSTDIR"

    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\vz4editor.exe" "" "$INSTDIR\vz4editor.exe" 0

    !insertmacro FileType ".vz" "${PLAIN_CLASS}" "タルメリア4 無印ユーザーファイル"
    !insertmacro FileType ".vzp" "${PK_CLASS}" "タルメリア4 PKユーザーファイル"
    ; SHCNE_ASSOCCHANGED: Explorer picks up the new icons at once.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\vz4editor.exe",0'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Vz4Editor"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put in place, file by file: user files, backups
; and settings kept elsewhere (or added to the folder later) stay.
Section "Uninstall"
    SetShellVarContext all
    !include "${FILELIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"

    !insertmacro RemoveFileType ".vz" "${PLAIN_CLASS}"
    !insertmacro RemoveFileType ".vzp" "${PK_CLASS}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    DeleteRegKey HKLM "Software\${APP_KEY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
