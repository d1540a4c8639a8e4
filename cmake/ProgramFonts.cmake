# The fonts the windows are laid out for, which Windows and the browser lack:
# the window font (Liberation Sans, its bold for the help note) and the
# title's (DejaVu Serif Bold), from Debian's packages of them, with their
# licences. Each platform's build puts them in fonts/ beside the program.
set(KRELVINA_PROGRAM_FONTS
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf)
# Each licence file and the name it has beside the fonts.
set(KRELVINA_FONT_LICENCES
    /usr/share/doc/fonts-liberation2/copyright LICENSE-Liberation.txt
    /usr/share/doc/fonts-dejavu-core/copyright LICENSE-DejaVu.txt)
