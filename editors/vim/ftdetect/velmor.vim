" velmor programs written as text, as velmor-run reads them
autocmd BufRead,BufNewFile *.vel setfiletype velmor
