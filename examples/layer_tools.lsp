;;; layer_tools.lsp -- 圖層工具
;;; Small layer helpers of the kind every office keeps: the plan's layers, how many entities
;;; each holds, making a layer when it is missing, and merging layers into one.
;;;
;;;   Command: LAYCOUNT     prints every layer with its entity count

;; Every layer name of the drawing, in table order.
(defun lt:layers (/ rec out)
  (while (setq rec (tblnext "LAYER" (null rec)))
    (setq out (cons (cdr (assoc 2 rec)) out)))
  (reverse out))

;; ((layer . count) ...) over the whole drawing, sorted by layer name.
(defun lt:count-by-layer (/ ss i layer pair counts)
  (setq ss (ssget "X") i 0)
  (if ss
    (repeat (sslength ss)
      (setq layer (strcase (cdr (assoc 8 (entget (ssname ss i)))))
            pair  (assoc layer counts)
            counts (if pair
                     (subst (cons layer (1+ (cdr pair))) pair counts)
                     (cons (cons layer 1) counts))
            i (1+ i))))
  (vl-sort counts '(lambda (a b) (< (car a) (car b)))))

;; Makes the layer with the colour when the drawing lacks it; returns the layer's name.
(defun lt:ensure (name color)
  (if (not (tblsearch "LAYER" name))
    (entmake (list '(0 . "LAYER") '(100 . "AcDbSymbolTableRecord") '(100 . "AcDbLayerTableRecord")
                   (cons 2 name) '(70 . 0) (cons 62 color) '(6 . "Continuous"))))
  name)

;; Moves every entity of the set to the layer; returns how many moved.
(defun lt:move (ss layer / i e ed n)
  (setq i 0 n 0)
  (while (setq e (ssname ss i))
    (setq ed (entget e))
    (if (/= (strcase (cdr (assoc 8 ed))) (strcase layer))
      (progn
        (entmod (subst (cons 8 layer) (assoc 8 ed) ed))
        (setq n (1+ n))))
    (setq i (1+ i)))
  n)

;; Moves everything on the layers matching the wildcard onto the target layer (made when
;; missing); returns how many entities moved.
(defun lt:merge (pattern target / ss)
  (lt:ensure target 7)
  (setq ss (ssget "X" (list (cons 8 pattern))))
  (if ss (lt:move ss target) 0))

(defun c:LayCount ()
  (foreach pair (lt:count-by-layer)
    (princ (strcat "\n" (car pair) ": " (itoa (cdr pair)))))
  (princ))

(princ)
