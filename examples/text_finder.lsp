;;; text_finder.lsp -- 文字搜尋
;;; Finds the texts of the plan that contain a word (without regard to case), selects them, and
;;; replaces a word in every text.
;;;
;;;   (tf:select "浴室")         selects the texts that mention 浴室 as the pick-first set
;;;   (tf:replace-all "WC" "浴廁")

;; The texts (TEXT and MTEXT) whose contents contain the word.
(defun tf:find (word / ss i e found)
  (setq ss (ssget "X" '((0 . "TEXT,MTEXT"))) i 0)
  (if ss
    (repeat (sslength ss)
      (setq e (ssname ss i) i (1+ i))
      (if (vl-string-search (strcase word) (strcase (cdr (assoc 1 (entget e)))))
        (setq found (cons e found)))))
  (reverse found))

;; Every occurrence of OLD in TEXT replaced by NEW.
(defun tf:subst-all (new old text / at)
  (setq at 0)
  (while (setq at (vl-string-search old text at))
    (setq text (vl-string-subst new old text at)
          at   (+ at (strlen new))))
  text)

;; Selects the texts that contain the word; returns how many.
(defun tf:select (word / found ss)
  (setq found (tf:find word) ss (ssadd))
  (foreach e found (ssadd e ss))
  (sssetfirst nil (if found ss))
  (princ (strcat "\n找到 " (itoa (length found)) " 個文字。"))
  (length found))

;; Replaces OLD by NEW in every text; returns how many texts changed.
(defun tf:replace-all (old new / n ed text)
  (setq n 0)
  (foreach e (tf:find old)
    (setq ed (entget e)
          text (tf:subst-all new old (cdr (assoc 1 ed))))
    (if (/= text (cdr (assoc 1 ed)))
      (progn
        (entmod (subst (cons 1 text) (assoc 1 ed) ed))
        (setq n (1+ n)))))
  n)

(princ)
